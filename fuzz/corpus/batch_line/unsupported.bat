echo hello
del a & del b
dir | more
del "%TEMP%\x"
del a^&b
del a 2>&1
sort < x
goto :nowhere
