#!/usr/bin/env python3
"""Makes the browser build a release: every file the page loads for good gets its content's hash
in its name, so a new release is never mixed with a cached old one; the names that must stay
(index.html, the service worker, the manifest) are served as no-cache instead. Writes the headers a
host must send (HEADERS.md for people, `_headers` for hosts that read that file, nginx.conf for
nginx), with a Content-Security-Policy the page satisfies, and the zip of it all.

Usage: web-dist.py SITE OUT VERSION   (SITE: what scripts/web.sh built; OUT: where the release
goes: OUT/quarn-blocks-web-VERSION/ and OUT/quarn-blocks-web-VERSION.zip)
"""
import base64
import hashlib
import json
import re
import shutil
import sys
import zipfile
from pathlib import Path
from urllib.parse import urlsplit

ROOT = Path(__file__).resolve().parent.parent
# Kept in the site but never hashed: the address a player opens, the worker a browser checks for
# updates, and the manifest an installed app re-reads.
STABLE = ("index.html", "sw.js", "manifest.webmanifest")
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".png": "image/png"}
IMMUTABLE = "public, max-age=31536000, immutable"
NO_CACHE = "no-cache"


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def hashed_name(name, data):
    path = Path(name)
    return str(path.with_name(f"{path.stem}.{digest(data)}{path.suffix}"))


def origin(url):
    parts = urlsplit(url)
    if parts.scheme != "https" or not re.fullmatch(r"[A-Za-z0-9.-]+(:[0-9]{1,5})?", parts.netloc):
        return None
    return f"https://{parts.netloc}"


def service_origins():
    """The outside services the page may reach, from the shipped settings: their origins go into
    the policy, so the settings stay the one place that names them."""
    settings = json.loads((ROOT / "resources" / "settings.json").read_text(encoding="utf-8"))
    connect = set()
    rc = settings.get("remote_config", {})
    for url in (rc.get("json", {}).get("url", ""), rc.get("firebase", {}).get("installations_endpoint", ""),
                rc.get("firebase", {}).get("fetch_endpoint", ""),
                settings.get("analytics_upload", {}).get("endpoint", ""),
                settings.get("leaderboard", {}).get("url", "")):
        if url and origin(url):
            connect.add(origin(url))
    attribution = settings.get("attribution", {})
    host = attribution.get("host_prefix", "") + attribution.get("host_name", "")
    if host and re.fullmatch(r"[A-Za-z0-9.-]+", host):
        connect.add(f"https://{host}")
    ad_script = origin(settings.get("ads", {}).get("h5", {}).get("script_url", ""))
    return sorted(connect), ad_script


def inline_hashes(html, tag):
    found = re.findall(rf"<{tag}>(.*?)</{tag}>", html, re.S)
    return [f"'sha256-{base64.b64encode(hashlib.sha256(body.encode()).digest()).decode()}'" for body in found]


def policy(html):
    connect, ad_script = service_origins()
    scripts = ["'self'", "'wasm-unsafe-eval'"] + inline_hashes(html, "script") + ([ad_script] if ad_script else [])
    # The ad script shows its ads in frames and pictures of its own hosts.
    return "; ".join([
        "default-src 'self'",
        "script-src " + " ".join(scripts),
        "style-src 'self' " + " ".join(inline_hashes(html, "style")),
        "connect-src 'self' " + " ".join(connect + ([ad_script] if ad_script else [])),
        "img-src 'self' data: blob: https:",
        "frame-src https:",
        "worker-src 'self'",
        "manifest-src 'self'",
        "object-src 'none'",
        "base-uri 'none'",
        "form-action 'none'",
        "frame-ancestors 'self'",
    ])


def headers_for(csp):
    security = [("Content-Security-Policy", csp), ("X-Content-Type-Options", "nosniff"),
                ("Referrer-Policy", "strict-origin-when-cross-origin"),
                ("Cross-Origin-Opener-Policy", "same-origin-allow-popups"),
                ("Permissions-Policy", "camera=(), microphone=(), geolocation=(), payment=()")]
    return security


def write_headers(out, csp, hashed):
    security = headers_for(csp)
    rules = [("/", NO_CACHE), ("/index.html", NO_CACHE), ("/sw.js", NO_CACHE), ("/manifest.webmanifest", NO_CACHE)]
    rules += [("/" + name, IMMUTABLE) for name in sorted(hashed)]
    lines = []
    for path, cache in rules:
        lines.append(path)
        lines += [f"  {k}: {v}" for k, v in security + [("Cache-Control", cache)]]
    (out / "_headers").write_text("\n".join(lines) + "\n", encoding="utf-8")

    types = "\n".join(f"        {t.split(';')[0]} {ext[1:]};" for ext, t in sorted(TYPES.items()))
    adds = "\n".join(f'    add_header {k} "{v}" always;' for k, v in security)
    (out / "nginx.conf").write_text(f"""# Quarn Blocks in the browser: a server block's part (nginx). Serve it over HTTPS.
root /srv/quarn-blocks;  # where the archive was unpacked
types {{
{types}
}}
gzip on;
gzip_types text/javascript application/wasm application/octet-stream application/manifest+json;
{adds}
add_header Strict-Transport-Security "max-age=31536000" always;
# Named by their content: a new release has new names, so these are kept for good.
location ~ "\\.[0-9a-f]{{16}}\\.(js|wasm|data|png)$" {{
{adds}
    add_header Cache-Control "{IMMUTABLE}" always;
}}
# The page, the service worker and the manifest keep their names: always asked again.
location ~ "^/(index\\.html|sw\\.js|manifest\\.webmanifest)?$" {{
{adds}
    add_header Cache-Control "{NO_CACHE}" always;
}}
""", encoding="utf-8")

    table = "\n".join(f"| `{ext}` | `{t}` |" for ext, t in sorted(TYPES.items()))
    sec = "\n".join(f"| `{k}` | `{v}` |" for k, v in security)
    (out / "HEADERS.md").write_text(f"""# Serving Quarn Blocks in the browser

Unpack the archive into a folder a static web server serves over HTTPS; the game works from
any path. The server must send these headers (`_headers` holds them in the form Netlify and
Cloudflare Pages read, `nginx.conf` as an nginx server block's part).

## Content types

| File | Content-Type |
|---|---|
{table}

`application/wasm` matters: browsers compile the module while it downloads only with it.
Compression (gzip or brotli) of the `.js`, `.wasm` and `.data` files saves about two thirds.

## Caching

| Files | Cache-Control |
|---|---|
| names with a 16-digit hash (`quarn.<hash>.js`, `.wasm`, `.data`, `icons/*.<hash>.png`) | `{IMMUTABLE}` |
| `index.html`, `sw.js`, `manifest.webmanifest` (and `/`) | `{NO_CACHE}` |

A new release brings new hashed names and a new service worker; the page and the worker are
always checked again, so a player never runs old and new files together.

## Security headers

| Header | Value |
|---|---|
{sec}
| `Strict-Transport-Security` | `max-age=31536000` (on HTTPS) |

The policy allows the page's own files, WebAssembly compilation (`'wasm-unsafe-eval'`), the
page's two inline blocks by their hashes, and the outside services named in the shipped
`settings.json` (remote configuration, the analytics upload, the H5 Games Ads script). A page
embedded by a game portal needs the portal's origin in `frame-ancestors`.
""", encoding="utf-8")


def main():
    if len(sys.argv) != 4 or not re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+", sys.argv[3]):
        sys.exit("usage: web-dist.py SITE OUT VERSION (VERSION like 1.0.0)")
    site, out_root, version = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    name = f"quarn-blocks-web-{version}"
    out = out_root / name
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)

    renames = {}
    # Leaves first: the module, its data and the icons name nothing else.
    for rel in ["quarn.wasm", "quarn.data"] + sorted(p.relative_to(site).as_posix() for p in (site / "icons").glob("*.png")):
        data = (site / rel).read_bytes()
        renames[rel] = hashed_name(rel, data)
        (out / renames[rel]).parent.mkdir(parents=True, exist_ok=True)
        (out / renames[rel]).write_bytes(data)
    # A language's catalogue and faces, fetched by the module at fixed names when it is chosen
    # (served like the other unhashed files; a new release's service worker fetches them again).
    if (site / "built").is_dir():
        shutil.copytree(site / "built", out / "built")
    # The loader names the module and its data; its own name then covers theirs.
    js = (site / "quarn.js").read_text(encoding="utf-8")
    for rel in ("quarn.wasm", "quarn.data"):
        if f"'{rel}'" not in js and f'"{rel}"' not in js:
            sys.exit(f"web-dist.py: quarn.js does not name {rel}: the loader changed")
        js = re.sub(rf"(['\"/]){re.escape(rel)}(['\"])", rf"\g<1>{renames[rel]}\g<2>", js)
    renames["quarn.js"] = hashed_name("quarn.js", js.encode())
    (out / renames["quarn.js"]).write_text(js, encoding="utf-8")

    def rename_in(text):
        for old, new in renames.items():
            text = re.sub(rf"(['\"(/]){re.escape(old)}(['\")])", rf"\g<1>{new}\g<2>", text)
        return text

    manifest = rename_in((site / "manifest.webmanifest").read_text(encoding="utf-8"))
    (out / "manifest.webmanifest").write_text(manifest, encoding="utf-8")
    html = rename_in((site / "index.html").read_text(encoding="utf-8"))
    (out / "index.html").write_text(html, encoding="utf-8")
    worker = rename_in((site / "sw.js").read_text(encoding="utf-8"))
    build = digest("".join(sorted(renames.values())).encode() + html.encode() + manifest.encode())
    worker = re.sub(r"const CACHE = 'quarn-[^']*';", f"const CACHE = 'quarn-{build}';", worker)
    (out / "sw.js").write_text(worker, encoding="utf-8")
    for new in renames.values():
        if f"'{new}'" not in worker:
            sys.exit(f"web-dist.py: the service worker does not keep {new}")

    write_headers(out, policy(html), [renames[r] for r in renames])

    archive = out_root / f"{name}.zip"
    archive.unlink(missing_ok=True)
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for path in sorted(p for p in out.rglob("*") if p.is_file()):
            info = zipfile.ZipInfo(f"{name}/{path.relative_to(out).as_posix()}", date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, path.read_bytes())
    print(f"Wrote {archive} ({archive.stat().st_size // 1024} KB): " + ", ".join(sorted(renames.values())))


if __name__ == "__main__":
    main()
