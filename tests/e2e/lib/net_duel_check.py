# The verdict on one network match from both runners' network logs
# (--net-log): both sides decided it, and no side won unless the other lost
# (two vehicles destroyed within about a round trip both lose); and the
# life bar each side showed for the other vehicle only ever showed lives
# that vehicle's owner had, in the order it had them (so it never went back
# up unless the owner's own life did, and every hit it showed the owner
# counted). Prints what it saw; exits 1 with the reasons when a rule fails.
# Usage: python3 net_duel_check.py HOST_LOG CLIENT_LOG
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../scripts/lib"))
from netlag_table import lives, outcome, read_log, strays  # noqa: E402

WON, LOST = 1, 2


def ups(values):
    return sum(1 for a, b in zip(values, values[1:]) if b > a)


def main():
    logs = {"host": read_log(sys.argv[1]), "client": read_log(sys.argv[2])}
    faults = []
    for name, rows in logs.items():
        if not rows:
            faults.append("no network log from the %s" % name)
    if faults:
        print("\n".join(faults))
        return 1
    outcomes = {name: outcome(rows) for name, rows in logs.items()}
    words = {0: "undecided", WON: "won", LOST: "lost"}
    print("outcome: host %s, client %s" % (words.get(outcomes["host"], "?"), words.get(outcomes["client"], "?")))
    # Two vehicles destroyed within about a round trip both lose: each side
    # saw its own go first. What may never be is a win on one side alone.
    if sorted(outcomes.values()) not in ([WON, LOST], [LOST, LOST]):
        faults.append("the two sides do not agree on the outcome")
    for me, other in (("host", "client"), ("client", "host")):
        shown = lives(logs[me], "other_life")
        owned = lives(logs[other], "me_life")
        last = logs[me][-1]
        print("%s: showed the other vehicle's life %s; its owner had %s; %d records taken, %d hits on its own "
              "vehicle, %d seen on the other" % (me, shown, owned, last["records"], last["hits_on_me"],
                                               last["hits_on_other"]))
        for stray in strays(shown, owned)[:1]:
            faults.append("the %s showed the other vehicle with life %.1f (after %s), which its owner never had "
                          "there" % (me, shown[stray], shown[max(0, stray - 3):stray]))
        if ups(shown) > ups(owned):
            faults.append("the %s's bar for the other vehicle went back up %d times, its owner's life %d times"
                          % (me, ups(shown), ups(owned)))
        if last["records"] <= 0:
            faults.append("the %s took no record from the other side" % me)
    for name in outcomes:
        if outcomes[name] == LOST and lives(logs[name], "me_life")[-1:] != [0.0]:
            faults.append("the %s lost with life left" % name)
        if outcomes[name] == WON and lives(logs[name], "other_life")[-1:] != [0.0]:
            faults.append("the %s won while the other vehicle had life left" % name)
    for f in faults:
        print("FAIL: " + f)
    return 1 if faults else 0


sys.exit(main())
