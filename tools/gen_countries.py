#!/usr/bin/env python3
"""Writes the country table assets/Data/iso3166-1.json from Debian's iso-codes data.

Usage:  python3 tools/gen_countries.py [path/to/iso_3166-1.json]          write the table
        python3 tools/gen_countries.py --check [path/to/iso_3166-1.json]  fail if the committed table differs

The source defaults to /usr/share/iso-codes/json/iso_3166-1.json (Debian package iso-codes). Each entry
becomes {"nCode": numeric code, "name": common English name, "a2Code": alpha-2 code, "spriteName": flag
sprite}; the flag sprite of a country is "flag_" + its alpha-2 code in lower case ("flag_de" for DE).
Entries are sorted by alpha-2 code so the output does not depend on the source's order.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SOURCE = "/usr/share/iso-codes/json/iso_3166-1.json"
OUTPUT = os.path.join(ROOT, "assets", "Data", "iso3166-1.json")


def flag_sprite(a2):
    return "flag_" + a2.lower()


def build(source):
    with open(source, encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    rows = []
    for country in countries:
        a2 = country["alpha_2"]
        if len(a2) != 2 or not a2.isalpha() or not country["numeric"].isdigit():
            sys.exit("%s: unexpected entry %r" % (source, country))
        rows.append({"nCode": int(country["numeric"]), "name": country["name"], "a2Code": a2,
                     "spriteName": flag_sprite(a2)})
    rows.sort(key=lambda row: row["a2Code"])
    codes = [row["a2Code"] for row in rows]
    assert len(codes) == len(set(codes)), "alpha-2 codes must be unique"
    assert len(rows) > 200, "the source looks truncated"
    body = ",\n".join("    " + json.dumps(row, ensure_ascii=False, separators=(", ", ": ")) for row in rows)
    return '{\n  "countryCode": [\n' + body + "\n  ]\n}\n", len(rows)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    text, count = build(args[0] if args else SOURCE)
    if check:
        try:
            with open(OUTPUT, encoding="utf-8") as f:
                same = f.read() == text
        except FileNotFoundError:
            same = False
        if not same:
            print("out of date: " + os.path.relpath(OUTPUT, ROOT))
        return 0 if same else 1
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("wrote %s (%d countries)" % (os.path.relpath(OUTPUT, ROOT), count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
