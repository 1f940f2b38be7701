#!/bin/sh
# Installs from Debian's packages whatever the build and the tests need and
# the machine lacks ("fuzz" as the argument: also clang and libFuzzer, for
# make fuzz). Needs root (or sudo) only when something is missing.
set -e
# "dictionary-large" as the argument: the English-Arabic FreeDict instead.
[ "${1:-}" = "dictionary-large" ] && PKGS_ONLY="dict-freedict-eng-ara"
PKGS="cmake g++ make libicu-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev python3 python3-ezdxf python3-dbfread"
# The fonts are built from these (data/fonts/fonts.recipe).
PKGS="$PKGS pkg-config libfreetype-dev libharfbuzz-dev hershey-fonts-data fonts-hosny-amiri fonts-noto-core
  fonts-sil-scheherazade fonts-kacst fonts-kacst-one fonts-arabeyes fonts-sil-lateef fonts-sil-harmattan"
# An independent reader of the dictionary's index (XBase::Index) in the tests.
PKGS="$PKGS libdbd-xbase-perl"
# Pictures of drawings are drawn with cairo; their tests read them with
# PIL and the tour's Arabic with tesseract, and the benchmark runs ezdxf's
# drawing add-on.
PKGS="$PKGS libcairo2-dev python3-pil tesseract-ocr tesseract-ocr-ara python3-matplotlib"
[ "${1:-}" = fuzz ] && PKGS="$PKGS clang-14 libclang-rt-14-dev"
[ -n "${PKGS_ONLY:-}" ] && PKGS="$PKGS_ONLY"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
