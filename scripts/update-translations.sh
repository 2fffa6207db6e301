#!/usr/bin/env bash
# Brings translations/lumcraft8_en.ts up to date with the windows' texts:
# the Russian texts of tr(), QCoreApplication::translate(), LUM_TR_NOOP and
# LUM_TR in the sources become its entries; an entry whose text is gone is
# dropped.
# Usage: scripts/update-translations.sh [TS_FILE]
#   TS_FILE: where to write (default translations/lumcraft8_en.ts); the
#   format stage writes a scratch copy and compares.
set -euo pipefail
cd "$(dirname "$0")/.."
ts=${1:-translations/lumcraft8_en.ts}
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
# Without locations, moving code does not change the file.
"$lupdate" -silent -locations none -no-obsolete -target-language en \
  -tr-function-alias QT_TRANSLATE_NOOP+=LUM_TR_NOOP,QT_TRANSLATE_NOOP+=LUM_TR \
  -extensions cpp,h common editor emulator -ts "$ts"
