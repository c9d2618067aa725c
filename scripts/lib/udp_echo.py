# A UDP round trip between two network namespaces for scripts/netlag.sh:
# "serve ADDRESS" echoes every datagram on port 8230 for as long as it runs;
# "ask ADDRESS" sends 20 datagrams 50 ms apart and prints the median round
# trip in milliseconds; "reach ADDRESS" sends one every 100 ms until one
# comes back (exit 0) or 10 s have passed (exit 1).
import socket
import sys
import time

mode, address = sys.argv[1], sys.argv[2]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
if mode == "serve":
    s.bind((address, 8230))
    while True:
        data, peer = s.recvfrom(64)
        s.sendto(data, peer)
if mode == "reach":
    s.settimeout(0.1)
    until = time.monotonic() + 10
    while time.monotonic() < until:
        s.sendto(b"reach", (address, 8230))
        try:
            if s.recvfrom(64)[0] == b"reach":
                sys.exit(0)
        except (socket.timeout, OSError):
            pass
    sys.exit(1)
s.settimeout(1.0)
times = []
for i in range(20):
    start = time.monotonic()
    s.sendto(str(i).encode(), (address, 8230))
    try:
        while s.recvfrom(64)[0] != str(i).encode():
            pass
        times.append((time.monotonic() - start) * 1000)
    except socket.timeout:
        pass
    time.sleep(0.05)
times.sort()
print("%.0f" % times[len(times) // 2] if times else "?")
