@echo off
:wait
ping 127.0.0.1 -n 2 -w 500 > NUL
del /f /q "C:\My App\prog.exe"
del /f /q "C:\My App\read me.txt"
if exist "C:\My App\prog.exe" goto wait
if exist "C:\My App\read me.txt" goto wait
cd "C:\My App"
rmdir /s /q "C:\My App\data"
cd "C:\Other Place"
rmdir /s /q "C:\Other Place\cache\"
del /f /q "C:\My App\\selfbat.bat"
