# Locales a script runs programs under. Source it.

# Whether the C library has the locale (named as LANG names it, such as
# de_DE.UTF-8; `locale -a` lists it as de_DE.utf8).
has_locale() { # LOCALE
  local wanted
  wanted=${1%%.*}.$(tr -d '-' <<<"${1#*.}" | tr '[:upper:]' '[:lower:]')
  locale -a | grep -qxF "$wanted"
}

# Generates each named locale that the machine lacks the way Debian does
# (the locales package): enabled in /etc/locale.gen and built by locale-gen,
# so that they stay when that package is updated. Each is named as LANG
# names it, with the UTF-8 character set.
ensure_locales() { # LOCALE...
  local locale missing=() as_root=()
  for locale in "$@"; do
    has_locale "$locale" || missing+=("$locale")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Generating the locales ${missing[*]}"
  for locale in "${missing[@]}"; do
    if grep -qE "^# *${locale//./\\.} UTF-8\$" /etc/locale.gen; then
      "${as_root[@]}" sed -i -E "s/^# *(${locale//./\\.} UTF-8)\$/\\1/" /etc/locale.gen
    elif ! grep -qE "^${locale//./\\.} UTF-8\$" /etc/locale.gen; then
      echo "$locale UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${as_root[@]}" locale-gen >/dev/null
  for locale in "${missing[@]}"; do
    has_locale "$locale" || { echo "locale-gen did not make $locale" >&2; return 1; }
  done
}
