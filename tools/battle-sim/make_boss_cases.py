#!/usr/bin/env python3
"""Writes the boss cases' packaged battle saves from the test battle's three saves.

Each case is the test battle ("assets/save/sv_battle_*_test.plist") with the changes its
row below makes, written as the four suspend-save files the case list loads:
"save/<id>_sv_battle_stage.plist", "save/<id>_sv_command.plist" (every command the
characters hold), "save/<id>_sv_battle_units.plist" and "save/<id>_sv_battle_battles.plist".
The committed files are what the game reads; run this after changing a row:

    tools/battle-sim/make_boss_cases.py [ASSETS_DIR]
"""

import copy
import os
import plistlib
import sys



def fnum(value):
    return "%f" % value


def command(cid, name, ctype=1, target=1, kind=3, lv=1, wait=120.0, num=1, atk=100, buf=0, turn=0,
            status="", cost=0, damage=0, wait_back=0.0):
    return {"wait": fnum(wait), "wait_back": fnum(wait_back), "per": fnum(100.0), "id": str(cid),
            "effect_file_id": str(cid), "kind": str(kind), "type": str(ctype), "lv": str(lv),
            "target": str(target), "num": str(num), "atk_sum": str(atk), "atk": str(atk), "buf": str(buf),
            "turn": str(turn), "attribute": "0", "is_special": "0", "cost": str(cost), "damage": str(damage),
            "name": name, "status": status, "idling": "idling"}


BLANK = command(-10, "Blank", ctype=0, target=0, kind=0, wait=0.0, atk=0)


# --- Changes of the template, each on (stage, units, battles)

def no_end_rules(battles):
    """The template's boss wave ends by turn; a case has only the end rules its row gives."""
    for wave in battles["battles"]:
        wave.update({"battle_end_turn": "-1", "battle_end_wait": "-1", "battle_end_result": "-1",
                     "battle_end_command": "", "battle_end_time": fnum(-999.0)})


def one_wave(stage, units, battles):
    """Only the last wave (the template's boss wave), its first enemy the special boss."""
    battles["battles"] = [battles["battles"][-1]]
    stage["battle_count"] = "1"
    stage["sbosses"] = [{"no": "1", "sboss_no": "1"}]


def boss(battles):
    return battles["battles"][-1]["vss"][0]


def set_hp(character, hp):
    character["hp"] = character["hp_max"] = str(hp)
    character["character_data"]["hp"] = character["character_data"]["hp_max"] = str(hp)


def give_commands(character, commands):
    data = character["character_data"]
    listed = [copy.deepcopy(c) for c in commands][:10]
    listed += [copy.deepcopy(BLANK) for _ in range(10 - len(listed))]
    data["commands"] = listed
    for i in range(10):
        data["m_command_id%d" % (i + 1)] = listed[i]["id"] if i < len(commands) else "-10"


def endless_boss(stage, units, battles):
    """One wave whose boss cannot fall in time: the end rule decides."""
    one_wave(stage, units, battles)
    set_hp(boss(battles), 9999999)


def weak_party(stage, units, battles):
    for unit in units["mys"]:
        set_hp(unit, 60)


def end_by(kind, limit, result, command_id=""):
    def change(stage, units, battles):
        endless_boss(stage, units, battles)
        wave = battles["battles"][-1]
        wave["battle_end_" + kind] = str(limit) if kind != "time" else fnum(limit)
        wave["battle_end_result"] = str(result)
        wave["battle_end_command"] = command_id
    return change


def boss_commands(*commands):
    def change(stage, units, battles):
        one_wave(stage, units, battles)
        give_commands(boss(battles), list(commands))
    return change


def stage_values(**values):
    def change(stage, units, battles):
        for key, value in values.items():
            stage[key] = value
    return change


def continue_limit(limit):
    def change(stage, units, battles):
        stage["continue_limit"] = str(limit)
        weak_party(stage, units, battles)
    return change


def big_boss(size, kind, partners):
    def change(stage, units, battles):
        one_wave(stage, units, battles)
        wave = battles["battles"][-1]
        first = boss(battles)
        first["character_data"]["size"] = fnum(size)
        first["character_data"]["sboss_type"] = kind
        first["character_data"]["name"] = kind.title()
        wave["vss"] = [first] + [copy.deepcopy(first) for _ in range(partners)]
        for i, enemy in enumerate(wave["vss"][1:]):
            enemy["character_data"]["sboss_type"] = ""
            enemy["character_data"]["size"] = fnum(1.5)
            enemy["character_data"]["name"] = "Hand %d" % (i + 1)
            enemy["character_number"] = str(int(first["character_number"]) + i + 1)
        wave["vs_num"] = str(len(wave["vss"]))
    return change


def pvp(stage, units, battles):
    """Player versus player: the opponent is a copy of the party, judged at the time limit."""
    one_wave(stage, units, battles)
    stage["battle_type"] = "1"
    wave = battles["battles"][0]
    rivals = []
    for i, unit in enumerate(units["mys"][:5]):
        rival = copy.deepcopy(unit)
        rival["character_number"] = str(7 + i)
        rival["character_type"] = "2"
        rival["character_data"]["name"] = "Rival %d" % (i + 1)
        rivals.append(rival)
    wave["vss"] = rivals
    wave["vs_num"] = str(len(rivals))
    stage["sbosses"] = []


def chain(*changes):
    def change(stage, units, battles):
        for c in changes:
            c(stage, units, battles)
    return change


def nothing(stage, units, battles):
    pass


SLEEP = command(4101, "Sleep breath", ctype=5, target=3, status="suimin", turn=3, atk=0)
PARALYZE = command(4102, "Numbing claw", ctype=5, target=3, status="mahi", turn=3, atk=0)
PETRIFY = command(4103, "Stone gaze", ctype=5, target=3, status="sekika", turn=3, atk=0)
POISON = command(4104, "Venom mist", ctype=5, target=3, status="doku", turn=3, atk=0)
SLOW = command(4105, "Heavy air", ctype=4, target=3, status="spd", buf=-50, turn=3, atk=0)
BITE = command(2001, "Bite", atk=100)
# Only the end rule makes the boss use it: no boss affords its cost.
FINISHER = command(4201, "Final blow", target=3, atk=900, wait=100.0, cost=9999)
DRAIN = command(4301, "Life drain", atk=150, status="regene", turn=2)
PATTERN = [command(4001, "Claw", atk=100, wait=100.0), command(4002, "Tail sweep", target=3, atk=80, wait=140.0),
           command(4003, "Fire breath", target=3, atk=160, lv=2, wait=180.0)]


def transform(stage, units, battles):
    one_wave(stage, units, battles)
    data = boss(battles)["character_data"]
    change_form = command(int(data["transformation_command_id"]), "Transform", ctype=8, target=0, status="transform",
                          atk=0)
    give_commands(boss(battles), [BITE, change_form])


# id, title, change of the template
CASES = [
    (210025, "Chapter 1 Boss", stage_values(m_stage_id="1105", stage_name="Chapter 1 Boss", background_id="101")),
    (220015, "Chapter 2 Boss", stage_values(m_stage_id="2105", stage_name="Chapter 2 Boss", background_id="203")),
    (210035, "Chapter 3 Boss", stage_values(m_stage_id="3105", stage_name="Chapter 3 Boss", background_id="301")),
    (230055, "Chapter 4 Boss", stage_values(m_stage_id="4105", stage_name="Chapter 4 Boss", background_id="308")),
    (990001, "Pattern attack", boss_commands(*PATTERN)),
    (990005, "Appearance directing after clearing", stage_values(battle_after_effect_id="1")),
    (990010, "Continue limit -3", continue_limit(3)),
    (990011, "Continue limit -none", continue_limit(0)),
    (990012, "Continue limit -default(-1)", continue_limit(-1)),
    (990100, "Abnormal state -Sleep", boss_commands(SLEEP, BITE)),
    (990101, "Abnormal state -Paralyze", boss_commands(PARALYZE, BITE)),
    (990102, "Abnormal state -Petrify", boss_commands(PETRIFY, BITE)),
    (990103, "Abnormal state -Poison", boss_commands(POISON, BITE)),
    (990104, "Abnormal state -All", boss_commands(SLEEP, PARALYZE, PETRIFY, POISON, BITE)),
    (990105, "DeBuff -wait", boss_commands(SLOW, BITE)),
    (990200, "End by turn -LOSE", end_by("turn", 3, 9)),
    (990201, "End by turn -DRAW", end_by("turn", 3, 2)),
    (990202, "End by turn -CLEAR", end_by("turn", 3, 1)),
    (990203, "End by turn -Execute command", chain(end_by("turn", 3, 9, "4201"), boss_commands(BITE, FINISHER))),
    (990210, "End by wait -LOSE", end_by("wait", 3000, 9)),
    (990211, "End by wait -DRAW", end_by("wait", 3000, 2)),
    (990212, "End by wait -CLEAR", end_by("wait", 3000, 1)),
    (990213, "End by wait -Execute command", chain(end_by("wait", 3000, 9, "4201"), boss_commands(BITE, FINISHER))),
    (990220, "End by time -CLEAR", end_by("time", 60.0, 1)),
    (990300, "Drain command", boss_commands(DRAIN, BITE)),
    (990310, "Transform command", transform),
    (991000, "PvP", pvp),
    (999927, "Big Dragon", big_boss(3.0, "dragon", 0)),
    (999928, "Big Head and Hand", big_boss(3.0, "head", 2)),
]


def load(path):
    with open(path, "rb") as f:
        return plistlib.load(f)


def save(path, data):
    with open(path + ".tmp", "wb") as f:
        plistlib.dump(data, f, sort_keys=False)
    os.replace(path + ".tmp", path)


def commands_of(units, battles):
    found = {}
    characters = list(units["mys"]) + [e for w in battles["battles"] for e in w["vss"]]
    for character in characters:
        for c in character["character_data"].get("commands", []):
            if int(c["id"]) > 0:
                found.setdefault(int(c["id"]), c)
    return {"commands": [found[k] for k in sorted(found)]}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    save_dir = os.path.join(assets, "save")
    template = [load(os.path.join(save_dir, "sv_battle_%s_test.plist" % n)) for n in ("stage", "units", "battles")]
    for case_id, title, change in CASES:
        stage, units, battles = copy.deepcopy(template)
        stage["battle_id"] = str(case_id)
        stage["key"] = "case-%d" % case_id
        stage["stage_name"] = title
        no_end_rules(battles)
        change(stage, units, battles)
        prefix = os.path.join(save_dir, "%d_sv_" % case_id)
        save(prefix + "battle_stage.plist", stage)
        save(prefix + "command.plist", commands_of(units, battles))
        save(prefix + "battle_units.plist", units)
        save(prefix + "battle_battles.plist", battles)
    print("%d cases written to %s" % (len(CASES), save_dir))


if __name__ == "__main__":
    main()
