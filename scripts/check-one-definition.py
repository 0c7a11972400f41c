#!/usr/bin/env python3
"""Finds one name defined twice across the static libraries of the build.

A program links many of our static libraries. When two of them define the same global symbol, the linker keeps
the first it meets and says nothing, and code of the other library then works on an object of another type or
size: two definitions of the Tool Box's SupportedModel made every job of the real program fail while every
test that linked only one of the libraries passed. This reads the libraries with nm and fails on

  - a function or object defined (strongly) in two different libraries, and
  - an object (inline variables and templates' statics included, which are weak or unique) whose definitions
    have different sizes: the same name for two different things.

Usage: check-one-definition.py LIBRARY.a... | check-one-definition.py --build-dir DIR
(with --build-dir every lib*.a under DIR is read, except third-party ones under _deps);
check-one-definition.py --self-test builds two small libraries that clash as SupportedModel did and fails
unless the check finds it.
"""
import argparse
import collections
import pathlib
import os
import subprocess
import sys
import tempfile

STRONG = set("TDBR")
OBJECT = set("DBRVu")  # initialised, zeroed, read-only, weak object, unique (inline variable)


def symbols(library):
    """(name, type, size) of every global definition in the archive."""
    out = subprocess.run(["nm", "--defined-only", "--extern-only", "--print-size", str(library)],
                         check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        # "value size type name" for sized symbols, "value type name" otherwise
        if len(parts) == 4:
            _, size, kind, name = parts
        elif len(parts) == 3:
            _, kind, name = parts
            size = None
        else:
            continue
        yield name, kind, size


def demangle(name):
    try:
        return subprocess.run(["c++filt", name], check=True, capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return name


def find_clashes(libraries):
    strong = collections.defaultdict(set)  # name -> libraries with a strong definition
    sizes = collections.defaultdict(lambda: collections.defaultdict(set))  # name -> size -> libraries
    for library in libraries:
        for name, kind, size in symbols(library):
            if kind in STRONG:
                strong[name].add(library.name)
            if kind in OBJECT and size is not None:
                sizes[name][int(size, 16)].add(library.name)
    clashes = []
    for name, libs in sorted(strong.items()):
        if len(libs) > 1:
            clashes.append(f"{demangle(name)}: defined in {', '.join(sorted(libs))}")
    for name, by_size in sorted(sizes.items()):
        if len(by_size) > 1:
            seen = "; ".join(f"{size} bytes in {', '.join(sorted(libs))}" for size, libs in sorted(by_size.items()))
            clashes.append(f"{demangle(name)}: objects of different sizes: {seen}")
    return clashes


# Two libraries that each define the supported model's name, one as text and one as a view of it: the kind of
# clash that made every job of the Tool Box fail. Each uses the name, so it is emitted.
SELF_TEST = {
    "text.cpp": """
namespace tavo::toolbox {
inline constexpr char SupportedModel[] = "P7315ex Color Laser";
const char* ModelText() { return SupportedModel; }
}""",
    "view.cpp": """
namespace tavo::toolbox {
struct View { const char* text; unsigned long size; };
inline constexpr View SupportedModel{"P7315ex Color Laser", 19};
const View* ModelView() { return &SupportedModel; }
}""",
    "strong_a.cpp": "namespace tavo { int DefinedTwice() { return 1; } }",
    "strong_b.cpp": "namespace tavo { int DefinedTwice() { return 2; } }",
}


def self_test():
    compiler = os.environ.get("CXX", "c++")
    with tempfile.TemporaryDirectory() as folder:
        libraries = {}
        for source, text in SELF_TEST.items():
            path = pathlib.Path(folder, source)
            path.write_text(text)
            obj = path.with_suffix(".o")
            subprocess.run([compiler, "-std=c++20", "-c", str(path), "-o", str(obj)], check=True)
            library = pathlib.Path(folder, "lib" + path.stem + ".a")
            subprocess.run(["ar", "rcs", str(library), str(obj)], check=True)
            libraries[path.stem] = library
        model = find_clashes([libraries["text"], libraries["view"]])
        strong = find_clashes([libraries["strong_a"], libraries["strong_b"]])
        alone = find_clashes([libraries["text"], libraries["strong_a"]])
    ok = (any("SupportedModel" in c for c in model) and any("DefinedTwice" in c for c in strong)
          and not alone)
    print("model:", model, "\nstrong:", strong, "\nunrelated:", alone)
    return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=pathlib.Path)
    parser.add_argument("libraries", nargs="*", type=pathlib.Path)
    args = parser.parse_args()
    libraries = list(args.libraries)
    if args.build_dir:
        libraries += sorted(p for p in args.build_dir.rglob("lib*.a") if "_deps" not in p.parts)
    if not libraries:
        parser.error("no libraries")
    clashes = find_clashes(libraries)
    for clash in clashes:
        print(clash)
    print(f"{len(libraries)} libraries, {len(clashes)} names defined twice")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
