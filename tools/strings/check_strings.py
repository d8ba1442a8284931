#!/usr/bin/env python3
"""Checks the string tables.

  - the files are valid JSON of the expected shape;
  - every entry has a non-empty "StrKey" and all 16 language columns, each a non-empty string;
  - no key appears twice in a table;
  - every language keeps English's format items ({0}, {1}, ...) and its line breaks (backslash + "n")
    exactly, and has no stray brace that would break formatting;
  - no real line break or control character is stored (line breaks are written as backslash + "n");
  - the local table has every intro loading text; the main table has every key of keys_from_data.txt.

Untranslated texts (a non-Latin-script column equal to English) are reported as warnings.
Exit status 0 when there are no errors.
"""
import json
import os
import re
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

COLUMNS = [
    "English", "Korean", "Japanese", "Chinese_Simplified", "Chinese_Traditional", "Portuguese",
    "Spanish", "Indonesian", "French", "German", "Italian", "Russian", "Thai", "Turkish",
    "Vietnamese", "Hindi",
]
NON_LATIN = {"Korean", "Japanese", "Chinese_Simplified", "Chinese_Traditional", "Russian", "Thai", "Hindi"}
LOCAL_REQUIRED = [f"Intro_Loading{i}" for i in range(1, 9)]

FORMAT_ITEM = re.compile(r"\{(\d+)(?:[,:][^{}]*)?\}")
LINE_BREAK = "\\n"


def format_items(text):
    return Counter(m.group(0) for m in FORMAT_ITEM.finditer(text))


def stray_braces(text):
    return "{" in FORMAT_ITEM.sub("", text) or "}" in FORMAT_ITEM.sub("", text)


def check_entries(name, entries, errors, warnings):
    if not isinstance(entries, list):
        errors.append(f"{name}: the table is not an array")
        return set()
    keys = set()
    for i, entry in enumerate(entries):
        where = f"{name}[{i}]"
        if not isinstance(entry, dict):
            errors.append(f"{where}: not an object")
            continue
        key = entry.get("StrKey")
        if not isinstance(key, str) or not key:
            errors.append(f"{where}: missing or empty StrKey")
            continue
        where = f"{name} {key}"
        if key in keys:
            errors.append(f"{where}: duplicate key")
        keys.add(key)
        extra = set(entry) - set(COLUMNS) - {"StrKey"}
        if extra:
            errors.append(f"{where}: unknown members {sorted(extra)}")
        english = entry.get("English")
        for column in COLUMNS:
            text = entry.get(column)
            if not isinstance(text, str) or not text.strip():
                errors.append(f"{where}: {column} missing or empty")
                continue
            if any(ord(c) < 32 for c in text):
                errors.append(f"{where}: {column} holds a control character (write line breaks as \\n)")
            if stray_braces(text):
                errors.append(f"{where}: {column} has a brace that is not a format item")
            if not isinstance(english, str) or column == "English":
                continue
            if format_items(text) != format_items(english):
                errors.append(
                    f"{where}: {column} format items {dict(format_items(text))} differ from English "
                    f"{dict(format_items(english))}"
                )
            if text.count(LINE_BREAK) != english.count(LINE_BREAK):
                errors.append(
                    f"{where}: {column} has {text.count(LINE_BREAK)} line breaks, English "
                    f"{english.count(LINE_BREAK)}"
                )
            if (column in NON_LATIN and text == english and re.search("[A-Za-z]{3}", english)
                    and not key.startswith("UI_LanguageType_")):
                warnings.append(f"{where}: {column} is the English text")
    return keys


def load(path, errors):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        errors.append(f"{path}: missing")
    except (json.JSONDecodeError, UnicodeDecodeError) as e:
        errors.append(f"{path}: not valid JSON ({e})")
    return None


def data_keys():
    path = os.path.join(HERE, "keys_from_data.txt")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return [ln.split("#", 1)[0].strip() for ln in f if ln.split("#", 1)[0].strip()]


def main(argv):
    errors, warnings = [], []
    main_path = argv[1] if len(argv) > 1 else os.path.join(HERE, "languageData.json")
    local_path = argv[2] if len(argv) > 2 else os.path.join(ROOT, "assets", "Data", "localString.json")

    main_table = load(main_path, errors)
    main_keys = set()
    if main_table is not None:
        main_keys = check_entries("languageData", main_table, errors, warnings)
        required = data_keys()
        if required is None:
            warnings.append("keys_from_data.txt not found: data-table keys not checked")
        else:
            for key in required:
                if key not in main_keys:
                    errors.append(f"languageData: key {key} named by the data tables is missing")

    local_doc = load(local_path, errors)
    if local_doc is not None:
        if not isinstance(local_doc, dict) or "locallanguageData" not in local_doc:
            errors.append("localString: no \"locallanguageData\" member")
        else:
            local_keys = check_entries("locallanguageData", local_doc["locallanguageData"], errors, warnings)
            for key in LOCAL_REQUIRED:
                if key not in local_keys:
                    errors.append(f"locallanguageData: key {key} is missing")

    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    print(f"{len(main_keys)} main keys checked; {len(errors)} errors, {len(warnings)} warnings")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
