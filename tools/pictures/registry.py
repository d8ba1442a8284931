"""The list of pictures: resource path -> function that draws it."""

PICTURES = {}


def add(path, fn):
    if path in PICTURES:
        raise SystemExit("picture registered twice: " + path)
    PICTURES[path] = fn


def picture(path):
    def wrap(fn):
        add(path, fn)
        return fn

    return wrap
