#!/usr/bin/env python3
"""The layering checks of the game's folders, run as ctest tests.

headers: the compiler walks every game-logic source with the flags its target really compiles
    with (from the build's compile_commands.json) and no -MG, so a header that does not resolve
    fails; no header reached, at any depth, may match a [forbidden] pattern of the rules. A header
    of a game-logic folder that no game-logic source includes is walked on its own.
folders: every #include line of every file of src/ and server/ is resolved to a file and so to
    a folder; an include into a folder that the including folder's [uses] row does not reach
    fails.

Every violation is printed, grouped, before the check fails.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
from collections import defaultdict

SOURCE_SUFFIX = re.compile(r"\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl|ipp)(\.in)?$")
HEADER_SUFFIX = re.compile(r"\.(h|hh|hpp|hxx|inl|ipp)$")
INCLUDE_LINE = re.compile(r"^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"\n]+)[>\"]", re.MULTILINE)
COMPILER_ERROR = re.compile(r":\d+:\d+: (fatal )?error: |^[^ ]+: (fatal )?error: ")
LAUNCHERS = {"ccache", "sccache", "distcc", "icecc"}


class SetupError(Exception):
  pass


class Rules:
  """The table of allowed directions and the forbidden header patterns."""

  def __init__(self, path):
    self.uses = {}  # folder -> folders named on its row, in order
    self.forbidden = []  # (name, compiled pattern)
    section = None
    last = None
    with open(path, encoding="utf-8") as f:
      for number, raw in enumerate(f, 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
          continue
        where = f"{path}:{number}"
        if line.strip().startswith("["):
          section = line.strip()
          last = None
          continue
        if section == "[uses]":
          words = line.split()
          if raw[0] in " \t":
            if last is None:
              raise SetupError(f"{where}: a continued row with no row above")
            self.uses[last].extend(words)
          else:
            last = words[0].rstrip("/")
            if last in self.uses:
              raise SetupError(f"{where}: {last} has two rows")
            self.uses[last] = words[1:]
        elif section == "[forbidden]":
          parts = line.split(None, 1)
          if len(parts) != 2:
            raise SetupError(f"{where}: a forbidden row needs a name and a pattern")
          try:
            self.forbidden.append((parts[0], re.compile(parts[1].strip())))
          except re.error as e:
            raise SetupError(f"{where}: bad pattern: {e}")
        else:
          raise SetupError(f"{where}: a row outside [uses] and [forbidden]")
    for folder, used in self.uses.items():
      for u in used:
        if u not in self.uses:
          raise SetupError(f"{path}: {folder} uses {u}, which has no row of its own")
    self.allowed = {folder: self._reach(folder) for folder in self.uses}
    for folder, reach in self.allowed.items():
      if folder in reach:
        raise SetupError(f"{path}: the rows go round in a circle through {folder}")
    # Longest folders first, so a file belongs to the deepest folder that holds it.
    self.folders = sorted(self.uses, key=len, reverse=True)

  def _reach(self, folder):
    seen, todo = [], list(self.uses[folder])
    while todo:
      u = todo.pop(0)
      if u not in seen:
        seen.append(u)
        todo.extend(self.uses[u])
    return seen

  def folder_of(self, rel):
    """The table folder holding a repository-relative path, or None."""
    for folder in self.folders:
      if rel.startswith(folder + "/"):
        return folder
    return None

  def forbidden_name(self, shown):
    for name, pattern in self.forbidden:
      if pattern.search(shown):
        return name
    return None


class Paths:
  """Shows paths the way the messages print them: inside the repository relative to it."""

  def __init__(self, source_dir, build_dir):
    self.source = os.path.realpath(source_dir)
    self.build = os.path.realpath(build_dir)
    self._real = {}

  def real(self, path, cwd):
    key = (path, cwd)
    found = self._real.get(key)
    if found is None:
      found = os.path.realpath(os.path.join(cwd, path))
      self._real[key] = found
    return found

  def in_build(self, path):
    return path == self.build or path.startswith(self.build + os.sep)

  def in_repo(self, path):
    return path.startswith(self.source + os.sep) and not self.in_build(path)

  def show(self, path):
    return os.path.relpath(path, self.source) if self.in_repo(path) else path


def load_compile_commands(build_dir):
  path = os.path.join(build_dir, "compile_commands.json")
  if not os.path.isfile(path):
    raise SetupError(f"{path} is missing: configure the build with CMAKE_EXPORT_COMPILE_COMMANDS")
  with open(path, encoding="utf-8") as f:
    entries = json.load(f)
  commands = defaultdict(list)  # real source path -> [(arguments, directory, output)]
  for e in entries:
    args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
    directory = e["directory"]
    source = os.path.realpath(os.path.join(directory, e["file"]))
    commands[source].append((args, directory, e.get("output", output_of(args))))
  return commands


def output_of(args):
  for i, a in enumerate(args):
    if a == "-o" and i + 1 < len(args):
      return args[i + 1]
  return ""


def scan_arguments(args, directory, source, scanned):
  """A compile command turned into a walk of one file's includes: same flags, no object."""
  args = list(args)
  while args and os.path.basename(args[0]) in LAUNCHERS:
    args.pop(0)
  out = [args[0]]
  skip_next = False
  for a in args[1:]:
    if skip_next:
      skip_next = False
      continue
    if a in ("-o", "-MF", "-MT", "-MQ"):
      skip_next = True
      continue
    if a in ("-c", "-MD", "-MMD", "-MP", "-MG", "-M", "-MM", "-E", "-S"):
      continue
    if a[:3] in ("-MF", "-MT", "-MQ") or (a.startswith("-o") and len(a) > 2):
      continue
    if os.path.realpath(os.path.join(directory, a)) == source:
      continue
    out.append(a)
  extra = ["-x", "c++"] if HEADER_SUFFIX.search(scanned) else []
  return out + ["-M", "-H"] + extra + [scanned]


def include_dirs(args):
  """The quote-only and the general include directories of a compile command, in order."""
  quote, general = [], []
  flags = {"-iquote": quote, "-I": general, "-isystem": general, "-idirafter": general}
  i = 0
  while i < len(args):
    a = args[i]
    for flag, into in flags.items():
      if a == flag and i + 1 < len(args):
        into.append(args[i + 1])
        i += 1
        break
      if a.startswith(flag) and len(a) > len(flag):
        into.append(a[len(flag):])
        break
    i += 1
  return quote, general


# ---------------------------------------------------------------- headers


def load_logic_targets(path):
  """Each game-logic target: name, folder, sources, include directories, definitions."""
  targets = []
  with open(path, encoding="utf-8") as f:
    for line in f:
      line = line.rstrip("\n")
      if not line:
        continue
      name, folder, sources, includes, defines = (line.split("\t") + [""] * 5)[:5]
      split = lambda v: [x for x in v.split(";") if x]
      folder = os.path.realpath(folder)
      targets.append({
          "name": name,
          "folder": folder,
          "sources": [os.path.realpath(os.path.join(folder, s)) for s in split(sources)],
          "includes": split(includes),
          "defines": split(defines),
      })
  return targets


def walk(args, cwd, paths):
  """Runs the compiler's include walk: (error lines, [(depth, real path)])."""
  run = subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       text=True, errors="replace")
  tree, errors = [], []
  for line in run.stderr.splitlines():
    m = re.match(r"^(\.+) (.+)$", line)
    if m:
      tree.append((len(m.group(1)), paths.real(m.group(2), cwd)))
    elif COMPILER_ERROR.search(line):
      errors.append(line)
  if run.returncode != 0 and not errors:
    errors.append(f"the compiler failed ({run.returncode}): {run.stderr.strip()[:400]}")
  return errors, tree


def check_headers(args, rules, paths):
  commands = load_compile_commands(paths.build)
  targets = load_logic_targets(args.logic)
  jobs = []  # (shown scanned file, compiler arguments, cwd)
  logic_headers = {}  # real header of a logic folder -> its target
  missing = []
  for t in targets:
    compiled = None
    for source in t["sources"]:
      if HEADER_SUFFIX.search(source):
        logic_headers[source] = t
        continue
      entries = commands.get(source)
      if not entries:
        if SOURCE_SUFFIX.search(source) and not source.endswith(".in"):
          missing.append(f"{paths.show(source)} of {t['name']} has no command in "
                         "compile_commands.json")
        continue
      # A source built by several targets: take the command of this one.
      entry = next((e for e in entries if f"/{t['name']}.dir/" in e[2]), entries[0])
      compiled = compiled or (entry, source)
      jobs.append((paths.show(source), scan_arguments(entry[0], entry[1], source, source),
                   entry[1]))
    t["compiled"] = compiled
    if os.path.isdir(t["folder"]):
      for name in os.listdir(t["folder"]):
        full = os.path.join(t["folder"], name)
        if HEADER_SUFFIX.search(name) and os.path.isfile(full):
          logic_headers[os.path.realpath(full)] = t

  failures = list(missing)
  reached = set()

  def scan(job):
    shown, cmd, cwd = job
    errors, tree = walk(cmd, cwd, paths)
    return shown, errors, tree

  def collect(results):
    for shown, errors, tree in results:
      for e in errors:
        failures.append(f"{shown} fails the include walk with its target's flags: {tidy(e, paths)}")
      stack, hits = [], {}
      for depth, header in tree:
        del stack[depth - 1:]
        stack.append(header)
        reached.add(header)
        name = rules.forbidden_name(paths.show(header))
        if name and name not in hits:
          hits[name] = list(stack)
      for name, chain in hits.items():
        through = " <- ".join(paths.show(h) for h in reversed(chain[:-1]))
        failures.append(f"{shown} reaches {paths.show(chain[-1])} ({name})" +
                        (f" through {through}" if through else ""))

  with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
    collect(pool.map(scan, jobs))
    # Headers of the logic folders that no logic source includes are walked on their own.
    orphans = []
    for header, t in sorted(logic_headers.items()):
      if header in reached:
        continue
      if t["compiled"]:
        (cmd, cwd, _), source = t["compiled"]
        orphans.append((paths.show(header), scan_arguments(cmd, cwd, source, header), cwd))
      else:
        flags = [f"-I{d}" for d in t["includes"]] + [f"-D{d}" for d in t["defines"]]
        orphans.append((paths.show(header),
                        [args.compiler, f"-std=c++{args.std}"] + flags + ["-M", "-H", "-x", "c++",
                                                                          header], paths.build))
    collect(pool.map(scan, orphans))

  folders = sorted({paths.show(t["folder"]) for t in targets})
  if failures:
    print(f"Game-logic files that reach a forbidden header or do not scan ({len(failures)}):")
    for f in sorted(failures):
      print(f"  {f}")
    print("The game logic may include no SDL, OpenAL, ENet, HTTP, database, drawing, password or")
    print("font header, nor any header of server/: a backend implements a port instead, and only")
    print("src/app and the programs link backends.")
    return 1
  print(f"checked {len(jobs)} game-logic sources and {len(orphans)} headers on their own in "
        f"{', '.join(folders)}: none reaches a forbidden header")
  return 0


def tidy(error, paths):
  return error.replace(paths.source + os.sep, "")


# ---------------------------------------------------------------- folders


def code_only(text):
  """The text with comments blanked (newlines kept) and string and character literals intact."""
  out, i, n = [], 0, len(text)
  while i < n:
    c = text[i]
    two = text[i:i + 2]
    if two == "//":
      j = text.find("\n", i)
      j = n if j < 0 else j
      out.append(" " * (j - i))
      i = j
    elif two == "/*":
      j = text.find("*/", i + 2)
      j = n if j < 0 else j + 2
      out.append(re.sub(r"[^\n]", " ", text[i:j]))
      i = j
    elif c == "R" and text[i + 1:i + 2] == '"' and raw_string_prefix(text, i):
      m = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
      if not m:
        out.append(c)
        i += 1
        continue
      end = text.find(")" + m.group(1) + '"', i + m.end())
      end = n if end < 0 else end + len(m.group(1)) + 2
      out.append(re.sub(r"[^\n]", " ", text[i:end]))
      i = end
    elif c == "'" and digit_separator(text, i):
      out.append(c)
      i += 1
    elif c in "\"'":
      j = i + 1
      while j < n and text[j] != c and text[j] != "\n":
        j += 2 if text[j] == "\\" else 1
      out.append(text[i:j + 1])
      i = j + 1
    else:
      out.append(c)
      i += 1
  return "".join(out)


def raw_string_prefix(text, i):
  """Whether the R at i opens a raw string literal (R"..., u8R"..., LR"...)."""
  start = i - 2 if text[max(0, i - 2):i] == "u8" else i - 1 if text[i - 1:i] in ("u", "U", "L") else i
  return start == 0 or not (text[start - 1].isalnum() or text[start - 1] == "_")


def digit_separator(text, i):
  """Whether the quote at i separates digits of a number (1'000) rather than opening a literal."""
  j = i
  while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_'."):
    j -= 1
  return j < i and text[j].isdigit()


def count(items, word):
  return f"{len(items)} {word}" + ("" if len(items) == 1 else "s")


def check_folders(args, rules, paths):
  commands = load_compile_commands(paths.build)
  # Each folder's include directories, from the commands that compile its sources; then every
  # directory of the build, so that a header is resolved however a source reaches it.
  quote_dirs, general_dirs = defaultdict(list), defaultdict(list)
  all_quote, all_general = [], []
  for source, entries in sorted(commands.items()):
    folder = rules.folder_of(paths.show(source)) if paths.in_repo(source) else None
    for cmd, cwd, _ in entries:
      quote, general = include_dirs(cmd)
      for into, dirs in ((quote_dirs[folder], quote), (general_dirs[folder], general),
                         (all_quote, quote), (all_general, general)):
        for d in dirs:
          d = paths.real(d, cwd)
          if d not in into:
            into.append(d)

  roots = sorted({f.split("/", 1)[0] for f in rules.uses})
  files = []
  for root in roots:
    for dirpath, dirnames, filenames in os.walk(os.path.join(paths.source, root)):
      dirnames[:] = sorted(d for d in dirnames
                           if not paths.in_build(os.path.realpath(os.path.join(dirpath, d))))
      files.extend(os.path.join(dirpath, f) for f in sorted(filenames) if SOURCE_SUFFIX.search(f))

  exists = {}

  def is_file(p):
    found = exists.get(p)
    if found is None:
      found = exists[p] = os.path.isfile(p)
    return found

  def resolve(includer, kind, name, folder):
    dirs = []
    if kind == '"':
      dirs = [os.path.dirname(includer)] + quote_dirs[folder] + all_quote
    dirs += general_dirs[folder] + all_general
    for d in dirs:
      candidate = os.path.join(d, name)
      if is_file(candidate):
        return os.path.realpath(candidate)
    return None

  edges = defaultdict(list)  # (from folder, to folder or None) -> [(file:line, included)]
  unplaced = defaultdict(list)  # a path of src/ or server/ that no row holds
  checked = 0
  for path in files:
    real = os.path.realpath(path)
    shown = paths.show(real)
    folder = rules.folder_of(shown)
    if folder is None:
      unplaced[os.path.dirname(shown)].append(shown)
      continue
    checked += 1
    with open(path, encoding="utf-8", errors="replace") as f:
      text = code_only(f.read())
    for m in INCLUDE_LINE.finditer(text):
      target = resolve(real, m.group(1), m.group(2).strip(), folder)
      if target is None or not paths.in_repo(target):
        continue
      shown_target = paths.show(target)
      to = rules.folder_of(shown_target)
      if to == folder or to in rules.allowed[folder]:
        continue
      line = text.count("\n", 0, m.start()) + 1
      edges[(folder, to)].append((f"{shown}:{line}", shown_target))

  if not edges and not unplaced:
    print(f"checked the includes of {checked} files: every one follows {args.rules_name}")
    return 0
  total = sum(len(v) for v in edges.values())
  print(f"{total} includes go against the allowed directions in {args.rules_name}:")
  for (folder, to), found in sorted(edges.items(), key=lambda kv: (kv[0][0], kv[0][1] or "")):
    reach = ", ".join(rules.allowed[folder])
    rule = f"{folder} may use only {reach}" if reach else f"{folder} may use no other folder"
    sources = sorted({where.rsplit(":", 1)[0] for where, _ in found})
    target = to or "a file outside the game's folders"
    print(f"\n{folder} -> {target}: {count(found, 'include')} in {count(sources, 'file')} "
          f"({rule})")
    for where, included in sorted(found, key=lambda w: (w[0].rsplit(":", 1)[0],
                                                         int(w[0].rsplit(":", 1)[1]))):
      print(f"  {where} includes {included}")
  for directory, found in sorted(unplaced.items()):
    print(f"\n{directory}: {count(found, 'file')} in no folder of {args.rules_name}; give it a row")
  print("\nSummary:")
  for (folder, to), found in sorted(edges.items(), key=lambda kv: (kv[0][0], kv[0][1] or "")):
    sources = {where.rsplit(":", 1)[0] for where, _ in found}
    print(f"  {folder} -> {to or 'outside'}: {count(found, 'include')} in {count(sources, 'file')}")
  print("A lower folder that must tell a higher one something publishes an event or calls an")
  print("interface the higher one implements; it never includes the higher one.")
  return 1


def main():
  parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
  parser.add_argument("check", choices=["headers", "folders"])
  parser.add_argument("--source-dir", required=True)
  parser.add_argument("--build-dir", required=True)
  parser.add_argument("--rules", required=True)
  parser.add_argument("--logic", help="the game-logic targets written by the build")
  parser.add_argument("--compiler", default="c++")
  parser.add_argument("--std", default="20")
  parser.add_argument("--jobs", type=int, default=min(8, len(os.sched_getaffinity(0))))
  args = parser.parse_args()
  args.rules_name = os.path.basename(args.rules)
  paths = Paths(args.source_dir, args.build_dir)
  try:
    rules = Rules(args.rules)
    if args.check == "headers":
      if not args.logic:
        raise SetupError("the headers check needs --logic")
      return check_headers(args, rules, paths)
    return check_folders(args, rules, paths)
  except SetupError as e:
    print(f"layering check: {e}", file=sys.stderr)
    return 2


if __name__ == "__main__":
  sys.exit(main())
