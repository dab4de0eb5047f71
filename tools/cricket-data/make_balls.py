#!/usr/bin/env python3
"""Writes assets/data/cricket_balls.json: the bowler's deliveries with their strike windows, and
the hit flights. Run it after changing a figure here; the game reads only the JSON.

Every delivery is built around T, the moment its ball reaches the bat. On the side the ball
comes (its line), the windows run, from early to late: caught (too early, skied), two, four, six
(two halves: front and back), four, three, bowled off an inside edge (too late). On the other
side a swing can only scrape two or drag the ball on. A delivery at the stumps takes both sides.
"""
import json, math, os

G = 9.81
BAT = (0.0, 0.7, 1.3)      # the batting point: where every hit leaves from
RADIUS = 0.055             # the ball as the scene makes it
CENTRE = (0.0, 10.0)       # the middle of the ground (x, z)
ROPE = 36.0

# Windows around T, seconds: (from, to, outcome on the line's side).
LINE_SIDE = [(-0.13, -0.075, "out{S}"), (-0.075, -0.04, "two{S}Fielder"),
             (-0.04, -0.015, "four{S}Wall"), (-0.015, 0.0, "six{S}Front"),
             (0.0, 0.015, "six{S}Back"), (0.015, 0.04, "four{S}Wall"),
             (0.04, 0.07, "three{S}"), (0.07, 0.095, "out{S}2")]
OFF_SIDE = [(-0.03, 0.03, "two{S}Fielder"), (0.03, 0.08, "out{S}2")]


def windows(T, sides):
    out = []
    for side, table in sides:
        for a, b, hit in table:
            out.append({"from": round(T + a, 3), "to": round(T + b, 3), "swing": side,
                        "hit": hit.format(S=side)})
    return out


def delivery(name, T, line_x, release_x, bounce_z, swing_force, side, at_stumps=False):
    # Released at (release_x, 2.2, 19.0); crosses the batting point's z at T after one bounce.
    x0, y0, z0 = release_x, 2.2, 19.0
    target_z = BAT[2] if not at_stumps else BAT[2]
    # A bounce costs some pace, the more the slower and later it comes (measured in the game).
    pace = 0.97 if T < 0.8 else 0.925
    vz = -(z0 - target_z) / (T * pace)
    t1 = (z0 - bounce_z) / -vz
    vy = (RADIUS - y0 + 0.5 * G * t1 * t1) / t1
    m = 0.16
    a = swing_force / m
    vx = (line_x - x0 - 0.5 * a * T * T) / T
    pitch = {"name": name, "ballOrigin": [x0, y0, z0],
             "ballVelocity": [round(vx, 3), round(vy, 3), round(vz, 3)],
             "ballForce": [swing_force, 0.0, 0.0], "hitsWicket": at_stumps,
             "hitsWicketAtTime": round(T + 0.11, 3) if at_stumps else 1.0}
    if at_stumps:
        pitch["strikeTimes"] = windows(T, [("Left", LINE_SIDE), ("Right", LINE_SIDE)])
    else:
        other = "Right" if side == "Left" else "Left"
        pitch["strikeTimes"] = windows(T, [(side, LINE_SIDE), (other, OFF_SIDE)])
    return pitch


def flight(towards_x, towards_z, speed, vy):
    dx, dz = towards_x - BAT[0], towards_z - BAT[2]
    d = math.hypot(dx, dz)
    return [round(speed * dx / d, 3), round(vy, 3), round(speed * dz / d, 3)]


def lob(to, height, seconds):
    """The velocity that carries the ball from the bat to `to` (x, z) at `height` in `seconds`."""
    x, z = to
    vy = (height - BAT[1] + 0.5 * G * seconds * seconds) / seconds
    return [round((x - BAT[0]) / seconds, 3), round(vy, 3), round((z - BAT[2]) / seconds, 3)]


# Where the scene stands its fielders (CricketMatchScene.cpp). Every flight stays inside the
# match camera's view (some 30 degrees either side of the pitch from behind the batter), so the
# player sees where each hit goes: square of the wicket would leave the picture at once.
FIELDERS = {"FarLeft": (-20.0, 32.0), "Left": (-10.0, 16.0), "Right": (10.0, 16.0),
            "FarRight": (20.0, 32.0)}


def hits():
    h = {}
    # Sixes: over the rope at some six metres, into the stands.
    h["sixLeftBack"] = flight(-10, 45, 27.0, 12.0)
    h["sixRightBack"] = flight(10, 45, 27.0, 12.0)
    h["sixLeftFront"] = flight(-22, 40, 25.0, 12.5)
    h["sixRightFront"] = flight(22, 40, 25.0, 12.5)
    # Fours: hard along the ground to the rope, wide of the far fielders.
    h["fourLeftWall"] = flight(-19.4, 40.9, 30.0, 1.2)
    h["fourRightWall"] = flight(19.4, 40.9, 30.0, 1.2)
    # Threes: into the deep, where the far fielder gathers it.
    fl, fr = FIELDERS["FarLeft"], FIELDERS["FarRight"]
    h["threeLeft"] = lob((fl[0], fl[1]), 0.4, 2.0)
    h["threeRight"] = lob((fr[0], fr[1]), 0.4, 2.0)
    # Twos: driven along the ground to the near fielders.
    l, r = FIELDERS["Left"], FIELDERS["Right"]
    h["twoLeftFielder"] = lob((l[0], l[1]), 0.3, 1.1)
    h["twoRightFielder"] = lob((r[0], r[1]), 0.3, 1.1)
    # Caught: skied to the far fielders, reaching their hands.
    h["outLeft"] = lob((fl[0] + 0.3, fl[1] - 0.5), 1.6, 2.1)
    h["outRight"] = lob((fr[0] - 0.3, fr[1] - 0.5), 1.6, 2.1)
    # Bowled: an inside edge back onto the stumps.
    h["outLeft2"] = [0.35, -0.6, -5.0]
    h["outRight2"] = [-0.35, -0.6, -5.0]
    return [{"type": t, "ballVelocity": v, "ballForce": [0.0, 0.0, 0.0]} for t, v in h.items()]


deliveries = [
    delivery("Fast, outside off", 0.62, 0.55, 0.45, 5.0, -0.05, "Right"),
    delivery("Fast, on the pads", 0.62, -0.55, 0.35, 5.5, 0.05, "Left"),
    delivery("Medium, off stump line", 0.72, 0.5, 0.4, 6.0, 0.0, "Right"),
    delivery("Medium, drifting leg", 0.72, -0.5, 0.5, 6.5, 0.06, "Left"),
    delivery("Slow, flighted wide", 0.84, 0.65, 0.4, 7.5, 0.03, "Right"),
    delivery("Slow, flighted leg", 0.84, -0.6, 0.45, 8.0, -0.03, "Left"),
    delivery("Yorker at the stumps", 0.66, 0.0, 0.4, 2.2, 0.0, "Left", at_stumps=True),
    delivery("Straight, good length", 0.74, 0.0, 0.45, 6.0, 0.0, "Left", at_stumps=True),
]

data = {"battingPoint": list(BAT), "deliveries": deliveries, "hits": hits()}
root = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "data", "cricket_balls.json")
with open(root, "w") as f:
    json.dump(data, f, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(root))
