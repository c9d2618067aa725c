# The two screenshots of scripts/netlag.sh taken at the same moment: the
# host's frame F of the first 100 ms duel and the client's shot whose frame
# began nearest to it in wall-clock time. Usage: netlag_shots.py OUT F
import glob
import os
import shutil
import sys

out, frame = sys.argv[1], int(sys.argv[2])


def walls(path):
    # The line of frame f is written as frame f + 1 begins: frame f + 1's start.
    begun = {}
    with open(path) as f:
        f.readline()
        for line in f:
            parts = line.split()
            begun[int(parts[1]) + 1] = int(parts[0])
    return begun


for rtt in sorted(glob.glob(os.path.join(out, "link*", "rtt"))):
    if open(rtt).read().strip() != "100":
        continue
    match = glob.glob(os.path.join(os.path.dirname(rtt), "*-duel-1"))[0]
    host, client = walls(os.path.join(match, "host", "net.log")), walls(os.path.join(match, "client", "net.log"))
    shots = sorted(glob.glob(os.path.join(match, "client", "ss", "shot*.bmp")))
    first = frame - 40
    at = host.get(frame)
    best = min(range(len(shots)), key=lambda i: abs(client.get(first + i, 0) - at))
    os.makedirs(os.path.join(out, "shots"), exist_ok=True)
    shutil.copy(os.path.join(match, "host", "ss", "shot0001.bmp"), os.path.join(out, "shots", "host.bmp"))
    shutil.copy(shots[best], os.path.join(out, "shots", "client.bmp"))
    print("screenshots at 100 ms: host frame %d, client frame %d, %d ms apart -> %s/shots/" % (
        frame, first + best, abs(client.get(first + best, 0) - at), out))
    break  # the first link at 100 ms
