#!/usr/bin/env python3
"""The upgrade, mail and achievement loop played through `zindorra --driver`, as a
player would: a shift, a coin upgrade bought on the upgrade page, the next shift
using it, a mail and an achievement claimed; the save record checked at each step.

    tools/season/driver_run.py BUILD_DIR

Until the lobby shows its pages itself, the run lays the upgrade page (first session)
and the achievements page (second session) over a scratch copy of the lobby scene,
given with --resources; both sessions share one data folder."""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def scratch_resources(folder, prefab):
    with open(os.path.join(ROOT, "resources/Scenes/Lobby.json")) as f:
        scene = json.load(f)
    with open(os.path.join(ROOT, "resources/Prefabs/Lobby", prefab + ".json")) as f:
        page = json.load(f)
    # Between the top bar and the start button, as the lobby's page frame sits.
    page.pop("stretch", None)
    page["rect"] = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0], "pos": [0, 116], "size": [0, -346]}
    scene["children"].insert(0, page)
    os.makedirs(os.path.join(folder, "Scenes"), exist_ok=True)
    with open(os.path.join(folder, "Scenes/Lobby.json"), "w") as f:
        json.dump(scene, f)


class Session:
    def __init__(self, build, data, resources):
        self.p = subprocess.Popen([os.path.join(build, "zindorra"), "--driver", "--data-dir", data,
                                   "--resources", resources], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def __call__(self, **cmd):
        self.p.stdin.write(json.dumps(cmd) + "\n")
        self.p.stdin.flush()
        answer = json.loads(self.p.stdout.readline())
        if not answer.get("ok"):
            sys.exit("driver refused %s: %s" % (cmd, answer.get("error")))
        return answer

    def tap(self, path):
        a = self(cmd="tap", path=path)
        if not a.get("hit"):
            sys.exit("tap missed %s: %s" % (path, a.get("reason")))
        self(cmd="step", frames=2)

    def save(self, field):
        return self(cmd="save.get", field=field)["value"]

    def quit(self):
        self(cmd="quit")
        self.p.wait()


def check(what, got, want):
    print("%-48s %s" % (what, got))
    if got != want:
        sys.exit("  expected %s" % (want,))


def results_shown(s):
    return any(n["path"] == "SalesEndPopup/board/lobby_Button" for n in s(cmd="list")["nodes"])


def finish_shift(s):
    for _ in range(300):
        if results_shown(s):
            break
        s(cmd="step", seconds=1)
    s.tap("SalesEndPopup/board/lobby_Button")
    s(cmd="step", seconds=2)
    check("back in the lobby", s(cmd="scene")["scene"], "Lobby")


QUEST = "Canvas/PageView/content/page_2/QuestPage/"


def ready_to_start(s):
    """What holds back the lobby's start, as a player gets past it: the story (skipped,
    its last words tapped), then a cleared quest's reward claimed."""
    if s(cmd="find", path=QUEST + "tutoril_Skip_Button")["active"]:
        s.tap(QUEST + "tutoril_Skip_Button")
        s.tap(QUEST + "tutorial_Box")
    for _ in range(20):
        if not s(cmd="find", path=QUEST + "quest_Main_Box/reward_Button")["active"]:
            break
        s.tap(QUEST + "quest_Main_Box/reward_Button")


def play_shift(s):
    ready_to_start(s)
    s.tap("Canvas/start_Button")
    finish_shift(s)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/test")
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        up, ach = os.path.join(tmp, "up"), os.path.join(tmp, "ach")
        scratch_resources(up, "UpgradePage")
        scratch_resources(ach, "AchievePage")

        s = Session(build, data, up)
        s(cmd="step", seconds=5)
        s.tap("Canvas/term/board/checkAll")
        s(cmd="step", seconds=1)
        s.tap("Canvas/start_Button")
        s(cmd="step", seconds=2)
        check("lobby", s(cmd="scene")["scene"], "Lobby")
        play_shift(s)
        money = s.save("save_Money")
        print("%-48s %s" % ("coins after the first shift", money))
        s.tap("Canvas/UpgradePage/boxes/box_1/button")
        s.tap("Canvas/UpgradePage/confirm/board/upgrade_Button")
        check("grill level after buying", s.save("grill_Level"), 1)
        check("coins after buying (5,000 paid)", s.save("save_Money"), money - 5000)
        s.tap("Canvas/UpgradePage/confirm/board/close_Button")
        ready_to_start(s)
        s.tap("Canvas/start_Button")
        s(cmd="step", seconds=4)
        shown = sum(1 for n in s(cmd="list")["nodes"]
                    if n["name"].startswith("Plate") and n["name"][5:].isdigit())
        check("plates shown in the next shift", shown, 5)
        finish_shift(s)

        rubies = s.save("save_Ruby")
        s.tap("Canvas/TopUI/post_Button")
        s.tap("Mail_Popup/board/mail_View/Mail_Box_0/claim_Button")
        check("rubies after the 30-minute mail", s.save("save_Ruby"), rubies + 400)
        check("achievement 0 counts the mail", s.save("save_achieve_Now_Count")[0], 1)
        s.tap("Mail_Popup/board/close_Button")
        s(cmd="save.set", field="save_achieve_Now_Count", value=[230, 0, 0, 0, 0, 0])
        s.quit()

        s = Session(build, data, ach)
        s(cmd="step", seconds=5)
        s.tap("Canvas/start_Button")
        s(cmd="step", seconds=2)
        rubies = s.save("save_Ruby")
        s.tap("Canvas/AchievePage/achieve_View/box_0/button")
        check("rubies after achievement 0", s.save("save_Ruby"), rubies + 10000)
        check("achievement 0 carries 130", s.save("save_achieve_Now_Count")[0], 130)
        s.quit()
    print("driver run: all held")


if __name__ == "__main__":
    main()
