# Stands between sshd and its SFTP server and passes the client's bytes on at most RATE bytes a
# second, so that a test can watch (and stop) a transfer while it runs.
import os
import subprocess
import sys
import time

RATE = 2_000_000
server = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, bufsize=0)
while True:
    data = os.read(0, 16384)
    if not data:
        break
    try:
        server.stdin.write(data)
    except BrokenPipeError:
        break
    time.sleep(len(data) / RATE)
server.stdin.close()
server.wait()
