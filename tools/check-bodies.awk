# The second rule of tools/check-layers.sh: a function's body lives in the
# folder of the header that declares it. Read with every header first, then
# every body file (see check-layers.sh). A member's header is its class's
# header; a free function's, the header that declares it. No parser: a
# careful scan of braces at namespace level, with comments and literals blanked.
# Inputs (-v): layers (README order, one a line), allowed ("HEADER LAYER"
# rows), nHeaders (the count of headers read first), show (1: list allowed
# breaks too).

function layer_of(path,    best, l) {
  best = ""
  for (l in rank)
    if (index(path, l "/") == 1 && length(l) > length(best))
      best = l
  return best
}

# The line without comments, string and character literals (kept as "" and '').
function clean(s,    out, p, tok) {
  out = ""
  while (s != "") {
    if (inBlock) {
      p = index(s, "*/")
      if (p == 0) return out
      s = substr(s, p + 2)
      inBlock = 0
      continue
    }
    if (!match(s, /\/\*|\/\/|"|'/)) return out s
    out = out substr(s, 1, RSTART - 1)
    tok = substr(s, RSTART, RLENGTH)
    s = substr(s, RSTART)
    if (tok == "//") return out
    if (tok == "/*") { inBlock = 1; s = substr(s, 3); out = out " "; continue }
    if (tok == "\"") {
      if (match(s, /^"([^"\\]|\\.)*"/)) { out = out "\"\""; s = substr(s, RLENGTH + 1) }
      else return out
    } else {
      if (match(s, /^'([^'\\]|\\.)*'/)) { out = out "''"; s = substr(s, RLENGTH + 1) }
      else { out = out "'"; s = substr(s, 2) }
    }
  }
  return out
}

function strip_templates(h,    prev) {
  do { prev = h; gsub(/<[^<>]*>/, "", h) } while (h != prev)
  return h
}

function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }

# The qualified name a head declares or defines ("A::B::f", "f"), "" for none.
function head_name(h,    q) {
  h = " " h
  if (match(h, /([A-Za-z_][A-Za-z0-9_]*[ \t]*::[ \t]*)*operator[^(]*\(/)) {
    q = substr(h, RSTART, RLENGTH)
    sub(/operator.*/, "", q)
    gsub(/[ \t]/, "", q)
    return q "operator"
  }
  h = strip_templates(h)
  if (!match(h, /[^A-Za-z0-9_:~]([A-Za-z_][A-Za-z0-9_]*::)*~?[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) return ""
  q = substr(h, RSTART + 1, RLENGTH - 1)
  sub(/[ \t]*\($/, "", q)
  return q
}

function is_keyword(n) {
  return n ~ /^(if|for|while|switch|return|sizeof|alignof|decltype|static_assert|noexcept|alignas|defined|throw|catch|typedef|using)$/
}

function declare_class(h,    before, n, parts, i, name) {
  before = h
  gsub(/::/, "##", before)
  sub(/:.*/, "", before)
  if (!match(before, /(class|struct|union)[ \t]+[^(]*$/)) return
  before = substr(before, RSTART, RLENGTH)
  if (before ~ /\(/) return
  n = split(before, parts, /[ \t]+/)
  name = ""
  for (i = n; i >= 2; --i)
    if (parts[i] != "final" && parts[i] ~ /^[A-Za-z_][A-Za-z0-9_]*$/) { name = parts[i]; break }
  if (name == "" || name ~ /^[A-Z0-9_]+_API$/) return
  if (!(name in classHeader)) classHeader[name] = path
  classLayers[name] = classLayers[name] " " fileLayer " "
}

function declare_free(h,    q) {
  if (h ~ /^(typedef|using|friend|return|extern[ \t]+"")/ || h ~ /^[ \t]*$/) return
  q = head_name(h)
  if (q == "" || q ~ /::/ || q == "operator" || is_keyword(q)) return
  # A variable set from a call is no declaration.
  if (index(h, "=") && index(h, "=") < index(h, q "(")) return
  if (!(q in freeHeader)) freeHeader[q] = path
  freeLayers[q] = freeLayers[q] " " fileLayer " "
}

function in_anon(    i) {
  for (i = 1; i <= top; ++i) if (frame[i] == "a") return 1
  return 0
}

# A definition whose body opens here at namespace level.
function definition(h, line,    q, n, parts, i, cls, name, hdr, lays) {
  q = head_name(h)
  if (q == "" || is_keyword(q)) return
  n = split(q, parts, "::")
  cls = ""
  for (i = 1; i < n; ++i)
    if (parts[i] in classHeader) { cls = parts[i]; break }
  name = parts[n]
  if (cls != "") {
    hdr = classHeader[cls]; lays = classLayers[cls]; what = substr(q, index(q, cls "::"))
  } else {
    if (isHeader || h ~ /(^|[^A-Za-z0-9_])static[ \t]/ || in_anon()) return
    if (!(name in freeHeader)) return
    hdr = freeHeader[name]; lays = freeLayers[name]; what = name
  }
  if (index(lays, " " fileLayer " ")) return
  ++breaks
  if (rank[fileLayer] > rank[layer_of(hdr)]) ++above
  key = hdr " " fileLayer
  used[key] = 1
  if (!(key in ok)) {
    printf "%s:%d: %s is declared in %s; its body belongs in %s/, not %s/\n", FILENAME, line, what, hdr, layer_of(hdr), fileLayer
    bad = 1
  } else if (show)
    printf "%s:%d: %s (%s), allowed in %s/\n", FILENAME, line, what, hdr, fileLayer
}

BEGIN {
  n = split(layers, list, "\n")
  for (i = 1; i <= n; ++i) rank[list[i]] = i
  m = split(allowed, rows, "\n")
  for (i = 1; i <= m; ++i) if (rows[i] != "") ok[rows[i]] = 1
}

FNR == 1 {
  path = substr(FILENAME, index(FILENAME, "src/") + 4)
  fileLayer = layer_of(path)
  isHeader = (FILENAME ~ /\.(h|hpp)$/)
  # The headers come twice: first for what they declare, then with the
  # other files for what they define.
  bodies = (++files > nHeaders)
  top = 0; codeDepth = 0; stmt = ""; stmtLine = 0; inBlock = 0
}

{
  s = clean($0)
  if (s ~ /^[ \t]*#/) { cont = (s ~ /\\$/); next }
  if (cont) { cont = (s ~ /\\$/); next }
  while (s != "") {
    if (!match(s, /[{};]/)) { piece = s; s = "" ; c = "" }
    else { piece = substr(s, 1, RSTART - 1); c = substr(s, RSTART, 1); s = substr(s, RSTART + 1) }
    if (codeDepth == 0 && piece ~ /[^ \t]/) {
      if (trim(stmt) == "") stmtLine = FNR
      stmt = stmt " " piece
    }
    if (c == "") break
    if (c == "}") {
      if (top > 0) { if (frame[top] == "c") --codeDepth; --top }
      if (codeDepth == 0) stmt = ""
      continue
    }
    if (codeDepth > 0) { if (c == "{") { frame[++top] = "c"; ++codeDepth } continue }
    h = trim(stmt)
    stmt = ""
    if (c == ";") {
      if (!bodies && isHeader) declare_free(h)
      continue
    }
    # An opening brace at namespace level.
    if (h ~ /(^|[^A-Za-z0-9_])namespace([^A-Za-z0-9_]|$)/) {
      frame[++top] = (h ~ /namespace[ \t]*$/) ? "a" : "n"
      continue
    }
    if (h ~ /^extern[ \t]*""/) { frame[++top] = "n"; continue }
    frame[++top] = "c"; ++codeDepth
    if (!bodies) {
      if (h ~ /(^|[^A-Za-z0-9_])(class|struct|union)[ \t]/ && h !~ /(^|[^A-Za-z0-9_])enum[ \t]/ && h !~ /\)[ \t]*(const)?[ \t]*$/)
        declare_class(h)
      else
        declare_free(h)
    } else
      definition(h, stmtLine)
  }
}

END {
  for (a in ok)
    if (!(a in used)) {
      split(a, ends, " ")
      printf "note: tools/layers-allowed.txt allows bodies of %s in %s/, and none is there any more: remove it\n", ends[1], ends[2]
    }
  printf "check-layers: %d bodies outside their header's folder, %d of them above it%s\n", breaks, above,
    bad ? "; FAILED (see above)" : ", each allowed"
  exit bad
}
