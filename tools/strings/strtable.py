"""Shared helpers for the string-table sources.

Every entry is written with S(key, where, meaning, en=..., ko=..., ...). The sixteen language codes are
short aliases of the table's column names, in column order. A real line break in a text becomes the two
characters backslash and "n" in the written table.
"""

# alias -> column name, in the column order of the table
LANGS = [
    ("en", "English"),
    ("ko", "Korean"),
    ("ja", "Japanese"),
    ("zs", "Chinese_Simplified"),
    ("zt", "Chinese_Traditional"),
    ("pt", "Portuguese"),
    ("es", "Spanish"),
    ("id", "Indonesian"),
    ("fr", "French"),
    ("de", "German"),
    ("it", "Italian"),
    ("ru", "Russian"),
    ("th", "Thai"),
    ("tr", "Turkish"),
    ("vi", "Vietnamese"),
    ("hi", "Hindi"),
]

COLUMNS = [column for _, column in LANGS]


def S(key, where, meaning, **texts):
    """One table entry; every language must be given, and nothing else."""
    aliases = [alias for alias, _ in LANGS]
    missing = [a for a in aliases if a not in texts]
    unknown = [a for a in texts if a not in aliases]
    if missing or unknown:
        raise ValueError(f"{key}: missing {missing} unknown {unknown}")
    entry = {"key": key, "where": where, "meaning": meaning, "texts": {}}
    for alias, column in LANGS:
        entry["texts"][column] = texts[alias]
    return entry


def SAME(key, where, meaning, text):
    """An entry whose text is the same in every language (a language's own name)."""
    return S(key, where, meaning, **{alias: text for alias, _ in LANGS})
