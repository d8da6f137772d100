@echo off
:wait
ping 127.0.0.1 -n 2 -w 500 > NUL
del /f /q "C:\R&D\a.txt"
if exist "C:\R&D\a.txt" goto wait
del /f /q "C:\R&D\\selfbat.bat"
