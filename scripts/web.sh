#!/usr/bin/env bash
# Builds the web version and serves it on 127.0.0.1 (default port 8080) for a browser tab.
#   bash scripts/web.sh [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      port=$2
      shift 2
      ;;
    --port=*)
      port=${1#--port=}
      shift
      ;;
    -h|--help)
      echo "usage: bash scripts/web.sh [--port N]   (builds the web version, serves it on 127.0.0.1:N, default 8080)"
      exit 0
      ;;
    *)
      echo "web.sh: unknown option '$1' (usage: bash scripts/web.sh [--port N])" >&2
      exit 2
      ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: bad value for --port: '$port' (1..65535)" >&2
  exit 2
fi
bash scripts/web-build.sh
exec node tools/web/serve.mjs build/web/web "$port"
