#!/usr/bin/python3
"""Prints, as JSON, what a screen reader sees of the process PID over AT-SPI.

Every object that is showing, depth first: its role, name and states. A
table is read through its table interface, as screen readers read one: its
size, its column headers and the cells of its first rows; its children are
not walked one by one (a result list can hold a million rows).

Usage: atspi_dump.py PID [SECONDS]   (waits up to SECONDS, default 20, for the
process to appear on the accessibility bus)
"""
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TABLE_ROWS = 5


def find_application(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except gi.repository.GLib.Error:
                pass
        time.sleep(0.1)
    return None


def states(obj):
    return sorted(s.value_nick for s in obj.get_state_set().get_states())


def node(obj, depth):
    return {
        "depth": depth,
        "role": obj.get_role().value_nick,
        "name": obj.get_name() or "",
        "states": states(obj),
    }


def actions(obj):
    if "Action" not in obj.get_interfaces():
        return []
    return [Atspi.Action.get_action_name(obj, i) for i in range(Atspi.Action.get_n_actions(obj))]


def cell(obj):
    if obj is None:
        return None
    return {"role": obj.get_role().value_nick, "name": obj.get_name() or "", "states": states(obj),
            "actions": actions(obj)}


def read_table(obj, out):
    rows, columns = Atspi.Table.get_n_rows(obj), Atspi.Table.get_n_columns(obj)
    out["table"] = {
        "rows": rows,
        "columns": columns,
        "headers": [cell(Atspi.Table.get_column_header(obj, c)) for c in range(columns)],
        "descriptions": [Atspi.Table.get_column_description(obj, c) or "" for c in range(columns)],
        "cells": [[cell(Atspi.Table.get_accessible_at(obj, r, c)) for c in range(columns)]
                  for r in range(min(rows, TABLE_ROWS))],
        "selectedRows": list(Atspi.Table.get_selected_rows(obj) or []),
    }


def walk(obj, depth, out):
    entry = node(obj, depth)
    if depth > 0 and "showing" not in entry["states"]:
        return
    out.append(entry)
    if "Table" in obj.get_interfaces():
        read_table(obj, entry)
        return
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    app = find_application(pid, seconds)
    if app is None:
        print(f"process {pid} is not on the accessibility bus", file=sys.stderr)
        return 3
    out = []
    walk(app, 0, out)
    json.dump(out, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
