@echo off
> nul
>nul
