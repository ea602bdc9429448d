#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, unpacks it into a temporary folder and
# starts the programs from there, proving that the installed layout works.
#   package_test.sh BUILD PREFIX CONFIG_FILE LINT   (LINT 1: the build is one to ship, lintian judges it)
set -euo pipefail
build=$1 prefix=$2 config=$3 lint=$4
work=$(mktemp -d)
xvfb=
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
# Into files first: grep -q ends early, and under pipefail the writer's broken pipe would fail the test.
dpkg-deb -I "$deb" >"$work/info"
grep -q 'Depends:.*libqt6widgets6' "$work/info" || { echo "no Qt dependency detected"; cat "$work/info"; exit 1; }
grep -q '^ Depends:.*xdg-utils' "$work/info" || fail "the slide show needs xdg-utils"
grep -q '^ Recommends:.*libreoffice-impress' "$work/info" || fail "no viewer of the slide show recommended"
grep -q '^ Recommends:.*libreoffice-l10n-ru' "$work/info" || fail "the viewer would speak English: no Russian language pack recommended"
! grep -q '^ Maintainer:.*localhost' "$work/info" || fail "the maintainer has no real address"

# Debian's own checks, pedantic ones too: any tag fails the test (errors, warnings, and such notes
# as a program built without Debian's hardening flags or left with sections it never needs).
# An override of the package, with its reason, is in packaging/lintian-overrides.
if [ "$lint" != 1 ]; then
  echo "lintian judges only a package built to ship (prefix /usr, no sanitizers)"
else
  command -v lintian >/dev/null || fail "lintian is missing (bash tools/kvelt test installs it)"
  lintian --fail-on error,warning -I --pedantic "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; fail "lintian found errors or warnings"; }
  grep -v 'root privileges' "$work/lintian.log" >"$work/lintian.tags" || true
  if grep -E '^[A-Z]: ' "$work/lintian.tags" >/dev/null; then
    cat "$work/lintian.tags"
    grep -qE '^[A-Z]: [^ ]+ (hardening-|binary-has-unneeded-section)' "$work/lintian.tags" \
      && fail "lintian: programs not hardened or not stripped as Debian builds them"
    fail "lintian -I --pedantic is not clean"
  fi
fi

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/control"
grep -qx "$config" "$work/control/conffiles" || fail "$config is no conffile"
grep -qx '#results_dir=.*' "$work/root$config" || fail "the shipped results folder must be commented out"
for page in man1/kvelt-course.1.gz man1/kvelt-quiz.1.gz man1/course-results.1.gz man1/kvelt-class-folder.1.gz ru/man1/kvelt-course.1.gz ru/man1/kvelt-quiz.1.gz ru/man1/course-results.1.gz ru/man1/kvelt-class-folder.1.gz; do
  gzip -t "$work/root$prefix/share/man/$page" || fail "missing or broken manual page $page"
done
[ "$(head -n1 "$work/root$prefix/share/doc/kvelt/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
  || fail "the copyright file is not machine-readable"

private=$(dirname "$(find "$work/root" -path '*/kvelt/course' -type f)")
for f in course quiz course-results 1-1.html 4-3.html glossary.html img_wdm.png img_s1_tcp_header@2x.png Trenvik.pps; do
  [ -e "$private/$f" ] || { echo "missing $f beside the programs"; exit 1; }
done
# The same on every architecture, so in the data folder; the programs find them through links.
for f in 1-1.html 4-3.html glossary.html img_wdm.png Trenvik.pps; do
  [ -f "$work/root$prefix/share/kvelt/$f" ] && [ ! -L "$work/root$prefix/share/kvelt/$f" ] \
    || fail "$f is not in $prefix/share/kvelt"
  [ -L "$private/$f" ] || fail "$f beside the programs is no link into $prefix/share/kvelt"
done
[ -x "$work/root$prefix/bin/kvelt-class-folder" ] && [ ! -L "$work/root$prefix/bin/kvelt-class-folder" ] \
  || fail "the administrator's kvelt-class-folder is not in $prefix/bin"
"$work/root$prefix/bin/kvelt-class-folder" --help >"$work/class-folder.help"
grep -q 'create' "$work/class-folder.help" || fail "kvelt-class-folder gives no help"
if [ "$lint" = 1 ]; then
  command -v hardening-check >/dev/null || fail "hardening-check is missing (devscripts; bash tools/kvelt test installs it)"
  # Every feature of Debian 12's builds; control-flow protection is none of them: its dpkg-buildflags
  # has no such feature and its C start-up files (crt1.o) and Qt carry no IBT/SHSTK mark to combine.
  hardening-check --nocfprotection "$private/course" "$private/quiz" "$private/course-results" \
      "$work/root$prefix/bin/kvelt-class-folder" >"$work/hardening.log" 2>&1 \
    || { cat "$work/hardening.log"; fail "the programs lack Debian's hardening"; }
fi
for link in kvelt-course kvelt-quiz course-results; do
  [ -x "$work/root/usr/bin/$link" ] || [ -x "$(find "$work/root" -path "*/bin/$link")" ] || { echo "missing link $link"; exit 1; }
done

# Each program must still be running after a few seconds: it started, found its files, and waits for the student.
for program in course quiz; do
  set +e
  (cd "$work" && env -u KVELT_RESULTS_DIR QT_QPA_PLATFORM=offscreen timeout 4 "$private/$program" >"$work/$program.log" 2>&1)
  status=$?
  set -e
  if [ "$status" -ne 124 ]; then
    echo "$program ended with status $status"; cat "$work/$program.log"; exit 1
  fi
done
"$private/course-results" --help >/dev/null

# Under X11: each program's windows carry the class its desktop entry names and an icon; the
# course starts in the results folder it is given, or names it and does not start; the quiz
# works in the folder of its slide show wherever it is started from.
if ! command -v Xvfb >/dev/null || ! command -v xprop >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb, xprop or xdotool missing: windows not checked" >&2
  echo "package $(basename "$deb") works from $private"
  exit 0
fi
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.2; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb gave no display"; }
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY KVELT_RESULTS_DIR
export XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"

window_of() {  # class -> the id of its first mapped window, waiting up to 20 s
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null | head -n1) && [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}

mkdir -p "$work/results" "$work/elsewhere"
for program in course quiz; do
  app=ru.kvelt.$program
  # Started as su or sudo leave it, without XDG_RUNTIME_DIR: a normal start prints nothing.
  (cd "$work/elsewhere" && KVELT_RESULTS_DIR="$work/results" exec env -u XDG_RUNTIME_DIR "$private/$program" >"$work/$program-x.log" 2>&1) &
  pid=$!
  pids+=("$pid")
  w=$(window_of "$app") || { cat "$work/$program-x.log"; fail "no window of class $app"; }
  class=$(xprop -id "$w" WM_CLASS)
  [ "$class" = "WM_CLASS(STRING) = \"$app\", \"$app\"" ] || fail "$program: wrong window class: $class"
  grep -qx "StartupWMClass=$app" "$work/root$prefix/share/applications/$app.desktop" || fail "$app.desktop: no StartupWMClass=$app"
  icon=$(xprop -id "$w" _NET_WM_ICON)
  [[ $icon == *"Icon (48 x 48)"* ]] || fail "$program: its windows have no icon"
  case $program in
    course) want="$work/results/$(id -un)" ;;  # the account's own folder in the class folder
    quiz) want="$private" ;;
  esac
  [ "$(readlink "/proc/$pid/cwd")" = "$want" ] || fail "$program works in $(readlink "/proc/$pid/cwd"), not in $want"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  [ ! -s "$work/$program-x.log" ] || { cat "$work/$program-x.log"; fail "$program printed warnings at start"; }
done

# «Теория» as a student meets it: the program folder is not theirs to write, so the quiz copies the
# slide show into their cache folder and hands that copy to the desktop (here a recording xdg-open).
student="$work/student"
mkdir -p "$student/bin" "$student/home" "$student/runtime"
printf '%s\n' '#!/bin/sh' 'printf "%s\n" "$1" >>"$HOME/opened"' >"$student/bin/xdg-open"
chmod 755 "$work" "$student" "$student/bin" "$student/bin/xdg-open"
chmod 700 "$student/runtime"
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$student/home" "$student/runtime"
  as_student=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod a-w "$private"
  as_student=()
fi
(cd "$work/elsewhere" && exec "${as_student[@]}" env HOME="$student/home" XDG_RUNTIME_DIR="$student/runtime" \
  PATH="$student/bin:/usr/bin:/bin" "$private/quiz" >"$work/theory.log" 2>&1) &
pid=$!
pids+=("$pid")
w=$(window_of ru.kvelt.quiz) || { cat "$work/theory.log"; fail "the quiz did not start for a student"; }
xdotool mousemove --sync --window "$w" 264 254 click 1
for _ in $(seq 50); do [ -s "$student/home/opened" ] && break; sleep 0.2; done
copy="$student/home/.cache/kvelt/Trenvik.pps"
[ "$(cat "$student/home/opened" 2>/dev/null)" = "file://$copy" ] \
  || { cat "$work/theory.log"; fail "«Теория» handed «$(cat "$student/home/opened" 2>/dev/null)», not the student's copy"; }
cmp -s "$copy" "$private/Trenvik.pps" || fail "the student's copy is not the installed slide show"
kill "$pid"
wait "$pid" 2>/dev/null || true
[ "$(id -u)" -eq 0 ] || chmod u+w "$private"

# A results folder that does not exist: one box naming it, then the course ends with status 1.
missing="$work/нет такой папки"
(cd "$work" && KVELT_RESULTS_DIR="$missing" exec "$private/course" >"$work/refused.log" 2>&1) &
pid=$!
pids+=("$pid")
w=$(window_of ru.kvelt.course) || fail "no box for a missing results folder"
title=$(xprop -id "$w" _NET_WM_NAME)
[[ $title == *'"Ошибка"'* ]] || fail "the box is no error box: $title"
timeout 10 xdotool windowfocus --sync "$w" key Return || fail "could not answer the box"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
set +e
wait "$pid"
status=$?
set -e
[ "$status" -eq 1 ] || fail "the course refused its results folder but ended with status $status"
echo "package $(basename "$deb") works from $private"
