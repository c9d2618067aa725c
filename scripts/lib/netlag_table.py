# The table of scripts/netlag.sh from the runners' network logs: for every
# link (round trip) and exchange, both sides of every match laid side by
# side by the wall clock. Usage: python3 netlag_table.py OUT EXCHANGE...
import bisect
import glob
import math
import os
import sys

PLAY = 0


def read_log(path):
    rows = []
    try:
        with open(path) as f:
            names = f.readline().split()
            for line in f:
                parts = line.split()
                if len(parts) != len(names):
                    continue
                rows.append({n: float(v) for n, v in zip(names, parts)})
    except OSError:
        pass
    return rows


def in_match(r):
    return r["mode"] == PLAY and r["started"] == 1 and r["me_life"] > 0 and r["other_life"] > 0


class Owner:
    """One side's own vehicle through time."""

    def __init__(self, rows):
        rows = [r for r in rows if r["mode"] == PLAY and r["started"] == 1]
        self.t = [r["wall_ms"] for r in rows]
        self.rows = rows

    def at(self, t):
        i = bisect.bisect_left(self.t, t)
        if i <= 0 or i >= len(self.t):
            return None
        a, b = self.rows[i - 1], self.rows[i]
        span = b["wall_ms"] - a["wall_ms"]
        w = 0 if span <= 0 else (t - a["wall_ms"]) / span
        return (a["me_x"] + (b["me_x"] - a["me_x"]) * w, a["me_z"] + (b["me_z"] - a["me_z"]) * w)


def step(a, b, kx, kz):
    return math.hypot(b[kx] - a[kx], b[kz] - a[kz])


def percentile(values, p):
    if not values:
        return float("nan")
    v = sorted(values)
    return v[min(len(v) - 1, int(round(p * (len(v) - 1))))]


def outcome(rows):
    for r in rows:
        if r["mode"] == PLAY and r["outcome"] != 0:
            return int(r["outcome"])
    return 0


def hit_times(rows, key):
    times, last = [], None
    for r in rows:
        if r["mode"] != PLAY:
            continue
        if last is not None and r[key] > last:
            times += [r["wall_ms"]] * int(r[key] - last)
        last = r[key]
    return times


def match_hits(seen, counted, window):
    """Greedy in time: each hit the shooter saw takes the first hit the target
    counted within the window around it."""
    used = [False] * len(counted)
    matched = 0
    for t in seen:
        for i, c in enumerate(counted):
            if not used[i] and abs(c - t) <= window:
                used[i] = True
                matched += 1
                break
    return matched, used.count(False)


def lives(rows, key):
    """The lives a log shows in the match (me_life: the side's own vehicle;
    other_life: the other vehicle as shown there), each change once, from
    the first row with that vehicle on; its absence afterwards (-1, a wreck
    gone) and a life below 0 (a wreck before its step clears it) show as 0."""
    out = []
    for r in rows:
        if r["mode"] != PLAY:
            continue
        v = r[key]
        if not out and v < 0:
            continue
        v = max(v, 0.0)
        if not out or out[-1] != v:
            out.append(v)
    return out


def passed_through(owned, k, v):
    """Whether the owner's life went through v between its logged lives k
    and k + 1: the log has a line a frame, and a frame can hold two world
    steps, each with its own record (a hit and a collision in one frame)."""
    return k + 1 < len(owned) and min(owned[k], owned[k + 1]) < v < max(owned[k], owned[k + 1])


def strays(shown, owned, rises_only=False):
    """The indices in `shown` of the lives that are not the owner's next ones
    (shown must be a subsequence of what the owner had, or went through
    within a frame); with rises_only only those above the life shown before
    (the bar went back up)."""
    found, j = [], 0
    for i, v in enumerate(shown):
        k = j
        while k < len(owned) and owned[k] != v and not passed_through(owned, k, v):
            k += 1
        if k < len(owned):
            j = k
        elif not rises_only or (i > 0 and v > shown[i - 1]):
            found.append(i)
    return found


# Two vehicles closer than this (centre to centre) are touching: their
# collision circles are 40 units each, and a frame's step is up to 20 more.
TOUCHING = 120
# How long a collision disturbs the drawn vehicle, in ms after it: two
# vehicles pushing each other apart (each side collides on its own), and a
# bounce off a wall (the copy follows the turn a one-way delay late and
# closes the rest within about 150 ms); WR_NETLAG_WALL_MS=0 counts wall
# bounces in the jumps.
AFTER_TOUCH = 1000
AFTER_WALL = int(os.environ.get("WR_NETLAG_WALL_MS", "300"))


def touches(*logs):
    """The collisions on any of the logs, as sorted, disjoint (start, end)
    wall-clock times: the two vehicles touching, and either of them meeting
    a wall or an obstacle (logs that name it; each touch of a wall counts,
    and a vehicle scraping along one touches it again and again)."""
    spans = []
    for rows in logs:
        was = {}
        for r in rows:
            if not in_match(r):
                continue
            t = r["wall_ms"]
            if math.hypot(r["me_x"] - r["other_x"], r["me_z"] - r["other_z"]) < TOUCHING:
                spans.append((t - 100, t + AFTER_TOUCH))
            for key in ("me_wall", "other_wall"):
                on = r.get(key, 0)
                if on and not was.get(key) and AFTER_WALL > 0:
                    spans.append((t - 100, t + AFTER_WALL))
                was[key] = on
    # Overlapping spans made one, so that a time falls in at most one.
    merged = []
    for start, end in sorted(spans):
        if merged and start <= merged[-1][1]:
            merged[-1] = (merged[-1][0], max(merged[-1][1], end))
        else:
            merged.append((start, end))
    return merged


def after_touch(spans, t):
    """Whether t falls in the time a collision disturbs the drawn vehicle:
    from shortly before it to a while after it (spans as touches gives)."""
    i = bisect.bisect_right(spans, (t, float("inf")))
    return i > 0 and t <= spans[i - 1][1]


def side(me, other, rtt, drop=None):
    """What `me` saw of `other`'s vehicle. The time of a drop (from its start
    to a second after its end) counts for the resume, not for the error and
    the jumps; collisions (a second after each, on either side) count for
    the error, not for the jumps."""
    o = Owner(other)
    rows = [r for r in me if in_match(r)]
    if drop:
        rows = [r for r in rows if not drop[0] <= r["wall_ms"] <= drop[1] + 1000]
    touched = touches(me, other)
    errors, jumps, worst, aside = [], [0.0], 0.0, 0
    reversals = len(strays(lives(me, "other_life"), lives(other, "me_life"), rises_only=True))
    for a, b in zip(rows, rows[1:]):
        if b["frame"] != a["frame"] + 1:
            continue
        if after_touch(touched, b["wall_ms"]):
            aside += 1
            continue
        jumps.append(step(a, b, "drawn_x", "drawn_z"))
    for r in rows:
        at = o.at(r["wall_ms"])
        if at:
            errors.append(math.hypot(r["drawn_x"] - at[0], r["drawn_z"] - at[1]))
    # The owner's steps, and the worst ratio within a second of wall clock:
    # the second around the frame, and the calendar second it falls in (a
    # frame just after a second begins shows the owner's motion of the
    # second before, a one-way delay late).
    orows = [r for r in other if in_match(r)]
    osteps = [(b["wall_ms"], step(a, b, "me_x", "me_z")) for a, b in zip(orows, orows[1:]) if b["frame"] == a["frame"] + 1]
    own_max = max([s for _, s in osteps], default=0.0)
    otimes = [t for t, _ in osteps]
    by_second = {}
    for t, s in osteps:
        k = int(t // 1000)
        by_second[k] = max(by_second.get(k, 0.0), s)
    worst_calendar = 0.0
    for a, b in zip(rows, rows[1:]):
        if b["frame"] != a["frame"] + 1:
            continue
        if after_touch(touched, b["wall_ms"]):
            continue
        drawn = step(a, b, "drawn_x", "drawn_z")
        t = b["wall_ms"]
        around = osteps[bisect.bisect_left(otimes, t - 500):bisect.bisect_right(otimes, t + 500)]
        ref = max((s for _, s in around), default=0.0)
        if ref > 1:
            worst = max(worst, drawn / ref)
        ref = by_second.get(int(t // 1000), 0.0)
        if ref > 1:
            worst_calendar = max(worst_calendar, drawn / ref)
    seconds = (rows[-1]["wall_ms"] - rows[0]["wall_ms"]) / 1000 if len(rows) > 1 else 0
    records = (rows[-1]["records"] - rows[0]["records"]) / seconds if seconds > 0 else float("nan")
    seen = hit_times(me, "hits_on_other")
    counted = hit_times(other, "hits_on_me")
    matched, unseen = match_hits(seen, counted, 400 + rtt)
    rtt_shown = [r["rtt_ms"] for r in rows if r["rtt_ms"] >= 0]
    return {
        "records": records, "errors": errors, "jump": max(jumps), "own": own_max, "worst": worst, "worst_calendar": worst_calendar, "aside": aside, "frames": len(rows),
        "reversals": reversals, "seen": len(seen), "matched": matched, "unseen": unseen,
        "rtt_shown": percentile(rtt_shown, 0.5) if rtt_shown else None,
    }


def resume_after_drop(rows, end):
    """Milliseconds from the link's return to the first record taken again,
    and whether the match was still on a second later."""
    before = [r for r in rows if r["wall_ms"] <= end]
    if not before or before[-1]["mode"] != PLAY:
        return None, False
    base = before[-1]["records"]
    back = next((r["wall_ms"] - end for r in rows if r["wall_ms"] > end and r["records"] > base), None)
    later = [r for r in rows if r["wall_ms"] >= end + 1000]
    return back, bool(later) and later[0]["mode"] == PLAY


def main():
    out, exchanges = sys.argv[1], sys.argv[2:]
    links = sorted(glob.glob(os.path.join(out, "link*")), key=lambda p: int(p.rsplit("link", 1)[1]))
    print("| exchange | round trip (ping) | records/s | error median / p95 | jump (owner's step) | worst in a second: around / calendar (frames set aside) "
          "| agree | hits counted / seen (+unseen) | reversals | round trip shown | resume after 3 s drop |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    by_rtt = {}
    for link in links:
        rtt = int(open(os.path.join(link, "rtt")).read())
        by_rtt.setdefault(rtt, []).append(link)
    for exchange in exchanges:
        for rtt in sorted(by_rtt):
            pings = []
            for link in by_rtt[rtt]:
                try:
                    pings.append(open(os.path.join(link, "ping")).read().strip())
                except OSError:
                    pass
            ping = ", ".join(p for p in pings if p)
            sides, agree, decided, undecided, both_lost = [], 0, 0, 0, 0
            resumes, went_on, drops = [], 0, 0
            matches = [m for link in by_rtt[rtt] for m in sorted(glob.glob(os.path.join(link, exchange + "-*")))]
            for match in matches:
                host = read_log(os.path.join(match, "host", "net.log"))
                client = read_log(os.path.join(match, "client", "net.log"))
                if not host or not client:
                    continue
                oh, oc = outcome(host), outcome(client)
                if oh == 0 and oc == 0:
                    undecided += 1
                else:
                    decided += 1
                    if {oh, oc} == {1, 2}:
                        agree += 1
                    elif oh == oc == 2:
                        agree += 1  # destroyed within about a round trip: nobody won, on both sides
                        both_lost += 1
                    else:
                        print("outcomes differ in %s: host %d, client %d" % (match, oh, oc), file=sys.stderr)
                try:
                    drop = [int(x) for x in open(os.path.join(match, "drop")).read().split()]
                except (OSError, ValueError):
                    drop = []
                window = drop if len(drop) == 2 else None
                sides += [side(host, client, rtt, window), side(client, host, rtt, window)]
                if window:
                    drops += 1
                    results = [resume_after_drop(rows, drop[1]) for rows in (host, client)]
                    if all(back is not None for back, _ in results):
                        resumes.append(max(back for back, _ in results))
                    went_on += 1 if all(on for _, on in results) else 0
            if not sides:
                continue
            errors = [e for s in sides for e in s["errors"]]
            rec = [s["records"] for s in sides if not math.isnan(s["records"])]
            rec_text = "%.1f-%.1f" % (min(rec), max(rec)) if rec else "-"
            jump = max(sides, key=lambda s: s["jump"])
            shown = [s["rtt_shown"] for s in sides if s["rtt_shown"] is not None]
            resume = "-" if not drops else "%s ms, went on %d of %d" % (
                ", ".join("%.0f" % r for r in resumes) or "never", went_on, drops)
            print("| %s | %d ms (%s ms) | %s | %.0f / %.0f | %.0f (%.0f) | %.2f / %.2f (%.0f %%) | %d of %d%s | %d of %d%s | %d | %s | %s |" % (
                exchange, rtt, ping or "?", rec_text, percentile(errors, 0.5), percentile(errors, 0.95),
                jump["jump"], jump["own"], max(s["worst"] for s in sides), max(s["worst_calendar"] for s in sides),
                100.0 * sum(s["aside"] for s in sides) / max(1, sum(s["frames"] for s in sides)), agree, decided,
                (" (%d both lost)" % both_lost if both_lost else "") +
                (" (+%d undecided)" % undecided if undecided else ""),
                sum(s["matched"] for s in sides), sum(s["seen"] for s in sides),
                " (+%d)" % sum(s["unseen"] for s in sides),
                sum(s["reversals"] for s in sides), "%.0f ms" % (sum(shown) / len(shown)) if shown else "-", resume))


if __name__ == "__main__":
    main()
