target_sources(kv_system PRIVATE)
