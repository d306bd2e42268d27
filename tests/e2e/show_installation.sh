# What an installation in a prefix did, as the run command shows it: the
# install log, the registry values written and the shortcuts made. Sourced
# after lib.sh: show_installation PREFIX
#
# The log is found where the uninstall entry says it is, so a destination
# picked in the browse dialog is shown too.

# The Unix path of a C: path in prefix $1.
installation_unix_path() {
  local prefix=$1 path=$2
  path=${path#[Cc]:}
  echo "$prefix/drive_c${path//\\//}"
}

# One key's values, without reg's header lines: installation_show_key PREFIX KEY
installation_show_key() {
  local out
  if out=$(e2e_wine "$1" reg query "$2" 2>/dev/null | tr -d '\r' | grep -E '^ {4}'); then
    echo "  $2"
    echo "$out" | sed 's/^/  /'
  else
    echo "  $2: not there"
  fi
}

show_installation() {
  local prefix=$1 uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink'
  local command log
  command=$(e2e_wine "$prefix" reg query "$uninstall_key" /v UninstallString 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *UninstallString *REG_SZ *//p')
  if [ -z "$command" ]; then
    echo "run: nothing was installed"
    return 0
  fi
  log=${command#* }
  echo
  echo "== The install log, $log"
  sed 's/\r$//; s/^/  /' "$(installation_unix_path "$prefix" "$log")"
  echo
  echo "== The registry values written"
  installation_show_key "$prefix" "$uninstall_key"
  installation_show_key "$prefix" 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Tarnlink.exe'
  installation_show_key "$prefix" 'HKCR\ftp\DefaultIcon'
  installation_show_key "$prefix" 'HKCR\ftp\shell\open\command'
  installation_show_key "$prefix" 'HKCU\Software\Halyard'
  echo
  echo "== The shortcuts made"
  local line file
  while IFS= read -r line; do
    file=${line#CreateFile: }
    file=${file%$'\r'}
    case "$file" in
      *.lnk)
        if [ -f "$(installation_unix_path "$prefix" "$file")" ]; then
          echo "  $file ($(stat -c %s "$(installation_unix_path "$prefix" "$file")") bytes)"
        else
          echo "  $file: missing"
        fi
        ;;
    esac
  done < <(grep '^CreateFile: ' "$(installation_unix_path "$prefix" "$log")")
}
