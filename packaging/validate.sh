#!/usr/bin/env bash
# The desktop entries and the AppStream metadata pass their standard validators.
set -euo pipefail
built=$1 source=$2
for app in ru.kvelt.course ru.kvelt.quiz; do
  desktop-file-validate "$built/$app.desktop"
  appstreamcli validate --no-net "$source/$app.metainfo.xml"
done
desktop-file-validate "$built/ru.kvelt.results.desktop"
