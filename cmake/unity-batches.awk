# Sorts sources into unity batches so that no batch joins two sources of which
# one defines a file-local name (static, const or in an anonymous namespace)
# that the other, or a project header it includes, mentions: joined, they would clash, or worse, a call would
# quietly pick the other file's overload.
#
#   awk -f unity-batches.awk -v batch=<n> -v alone="<a.cpp;b.cpp>" -v apart="<src/x.h;...>" -v near="<src/y.h;...>"
#       pass=1 <sources> pass=2 <sources> <headers>
#
# A source that reaches one of the "apart" headers is batched only with
# sources that reach the same ones, so that touching such a header rebuilds
# the batches of its users and not every batch that happens to hold one.
# The sources that reach the same "near" headers are placed next to each
# other, without batches of their own: a change to such a header rebuilds
# about as many batches as its users fill, at no cost in batches.
#
# Prints "B <batch> <file>" for each batched file, "A <file>" for each file
# that keeps its own translation unit, and "U <file> <macro>" for the macros a
# file defines, which its unity file undefines after it.
# The reading is line-based and rough; a clash it misses still fails the
# compile (see the note at the top of each unity file).

BEGIN {
    nalone = split(alone, list, ";")
    for (i = 1; i <= nalone; i++)
        isalone[list[i]] = 1
    nfiles = 0
    split("void bool char int short long float double unsigned signed auto const constexpr static inline " \
          "operator return true false nullptr this static_assert sizeof alignof decltype noexcept", kw, " ")
    for (i in kw)
        keyword[kw[i]] = 1
    napart = split(apart, apartlist, ";")
    nnear = split(near, nearlist, ";")
}

FNR == 1 {
    incomment = 0
    rawend = ""
    continued = 0
    depth = 0
    anon = 0
    other = 0
    stmt = ""
    if (pass == 1) {
        files[++nfiles] = FILENAME
    }
}

# Strips comments, string and character literals from one line; block comments
# and raw strings carry over to the next line.
function strip(s,    out, i, c, n, j, d) {
    if (!incomment && rawend == "" && s !~ /["'\/]/) return s
    out = ""
    n = length(s)
    i = 1
    while (i <= n) {
        if (incomment) {
            j = index(substr(s, i), "*/")
            if (!j) return out
            i += j + 1
            incomment = 0
            out = out " "
            continue
        }
        if (rawend != "") {
            j = index(substr(s, i), rawend)
            if (!j) return out
            i += j + length(rawend) - 1
            rawend = ""
            out = out "\"\""
            continue
        }
        c = substr(s, i, 1)
        if (c == "/" && substr(s, i + 1, 1) == "/") return out
        if (c == "/" && substr(s, i + 1, 1) == "*") { incomment = 1; i += 2; continue }
        if (c == "\"") {
            if (i > 1 && substr(s, i - 1, 1) == "R") {
                d = substr(s, i + 1)
                j = index(d, "(")
                rawend = ")" substr(d, 1, j - 1) "\""
                i += j + 1
                continue
            }
            i++
            while (i <= n && substr(s, i, 1) != "\"") {
                if (substr(s, i, 1) == "\\") i++
                i++
            }
            out = out "\"\""
            i++
            continue
        }
        if (c == "'" && !(i > 1 && substr(s, i - 1, 1) ~ /[0-9]/)) {
            i++
            while (i <= n && substr(s, i, 1) != "'") {
                if (substr(s, i, 1) == "\\") i++
                i++
            }
            out = out "' '"
            i++
            continue
        }
        out = out c
        i++
    }
    return out
}

function trim(s) {
    gsub(/[ \t]+/, " ", s)
    sub(/^ /, "", s)
    sub(/ $/, "", s)
    return s
}

# Drops a leading template header: "template <class T, int N> ...".
function untemplate(s,    i, n, d, c) {
    if (s !~ /^template ?</) return s
    n = length(s)
    d = 0
    for (i = index(s, "<"); i <= n; i++) {
        c = substr(s, i, 1)
        if (c == "<") d++
        else if (c == ">") { d--; if (d == 0) return trim(substr(s, i + 1)) }
    }
    return s
}

# The identifier that ends s, or "" when s ends otherwise or with a qualified name.
function lastname(s,    name) {
    if (!match(s, /[A-Za-z_][A-Za-z0-9_]*$/)) return ""
    name = substr(s, RSTART)
    if (substr(s, RSTART - 2, 2) == "::") return ""
    if (name ~ /^[A-Z0-9_]+$/) return ""   # a macro call, handled as a macro
    return name
}

function record(name) {
    if (name == "" || name in keyword) return
    if (!((FILENAME, name) in defines)) {
        defines[FILENAME, name] = 1
        definers[name] = definers[name] " " FILENAME
    }
}

# One statement at namespace scope, ended by ";" or "{". Returns the kind of
# scope a "{" opens: "anon", "ns", "enum" or "other".
function statement(s, term,    local, p, i, kw) {
    s = trim(s)
    if (term == "{") {
        if (s ~ /^namespace$/) return "anon"
        if (s ~ /^(inline )?namespace [A-Za-z_:]+$/) return "ns"
        if (s ~ /^extern ""$/) return "ns"
    }
    if (s == "" || s ~ /^(namespace|using namespace|friend|extern) / || s ~ /^using [A-Za-z_:]+$/) return "other"
    s = untemplate(s)
    local = anon > 0
    if (s ~ /^(class|struct|union|enum)( |$)/) {
        kw = s
        sub(/ .*/, "", kw)
        p = s
        sub(/^[a-z]+ /, "", p)
        if (kw == "enum" && p ~ /^(class|struct) /) { sub(/^[a-z]+ /, "", p); kw = "scoped" }
        gsub(/\[\[[^]]*\]\] ?|alignas\([^)]*\) ?/, "", p)
        if (local && match(p, /^[A-Za-z_][A-Za-z0-9_]*/)) record(substr(p, 1, RLENGTH))
        return (kw == "enum" && local) ? "enum" : "other"
    }
    if (s ~ /^using [A-Za-z_][A-Za-z0-9_]* ?=/) {
        p = substr(s, 7)
        sub(/ ?=.*/, "", p)
        if (local) record(p)
        return "other"
    }
    if (!local) local = s ~ /(^| )static /
    i = index(s, "(")
    p = s
    if (i) p = substr(s, 1, i - 1)
    if (index(p, "=")) {
        p = substr(p, 1, index(p, "=") - 1)
        i = 0
    }
    sub(/\[.*/, "", p)
    p = trim(p)
    # A variable, not a function: const ones at namespace scope are file-local too.
    if (!i && s ~ /(^| )(const|constexpr) / && s !~ /(^| )(extern|inline) /) local = 1
    if (local) record(lastname(p))
    return "other"
}

function enumerators(s,    n, parts, k, p) {
    n = split(s, parts, ",")
    for (k = 1; k <= n; k++) {
        p = trim(parts[k])
        if (match(p, /^[A-Za-z_][A-Za-z0-9_]*/)) record(substr(p, 1, RLENGTH))
    }
}

pass == 1 {
    line = $0
    if (continued) { continued = line ~ /\\$/; next }
    if (line ~ /^[ \t]*#/) {
        continued = line ~ /\\$/
        if (match(line, /^[ \t]*#[ \t]*define[ \t]+[A-Za-z_][A-Za-z0-9_]*/)) {
            m = substr(line, RSTART, RLENGTH)
            sub(/.*[ \t]/, "", m)
            macros[FILENAME] = macros[FILENAME] " " m
        }
        next
    }
    line = strip(line)
    n = length(line)
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (other > 0) {
            if (c == "{") other++
            else if (c == "}") other--
            continue
        }
        if (depth > 0 && kind[depth] == "enum") {
            if (c == "}") { enumerators(stmt); stmt = ""; depth--; continue }
            stmt = stmt c
            continue
        }
        if (c == ";") { statement(stmt, ";"); stmt = ""; continue }
        if (c == "{") {
            k = statement(stmt, "{")
            stmt = ""
            if (k == "other") { other = 1; continue }
            kind[++depth] = k
            if (k == "anon") anon++
            continue
        }
        if (c == "}") {
            if (depth > 0) {
                if (kind[depth] == "anon") anon--
                depth--
            }
            stmt = ""
            continue
        }
        stmt = stmt c
    }
    stmt = stmt " "
    next
}

pass == 2 {
    line = $0
    if (FNR == 1) { incomment = 0; rawend = ""; scanned[FILENAME] = 1; depth = 0; text = "" }
    if (match(line, /^[ \t]*#[ \t]*include[ \t]*"[^"]+"/)) {
        inc = substr(line, RSTART, RLENGTH)
        sub(/^[^"]*"/, "", inc)
        sub(/"$/, "", inc)
        includes[FILENAME] = includes[FILENAME] " " inc
        next
    }
    line = strip(line)
    if (line ~ /^[ \t]*#/) next
    seps = line
    gsub(/[^;{}]/, "", seps)
    n = split(line, segs, /[;{}]/)
    for (i = 1; i <= n; i++) {
        text = text segs[i]
        if (i == n) break
        c = substr(seps, i, 1)
        # Declarations in a class body name members, which never clash with a
        # file-local name; everything else may call one.
        if (!(depth > 0 && kind[depth] == "class")) mention(text)
        if (c == "{") {
            t = trim(text)
            k = "body"
            if (t ~ /^(template ?<.*> ?)?(class|struct|union) [A-Za-z_][^(]*$/) k = "class"
            else if (t ~ /^((inline )?namespace( [A-Za-z_:]+)?|extern "")$/) k = "ns"
            kind[++depth] = k
        } else if (c == "}" && depth > 0) depth--
        text = ""
    }
    text = text " "
}

function mention(t,    n, words, k, w) {
    # A member reached through an object never finds a file-local name.
    gsub(/(\.|->)[ \t]*[A-Za-z_][A-Za-z0-9_]*/, " ", t)
    gsub(/[^A-Za-z0-9_]+/, " ", t)
    n = split(t, words, " ")
    for (k = 1; k <= n; k++) {
        w = words[k]
        if (!(w in definers) || (FILENAME, w) in seen) continue
        seen[FILENAME, w] = 1
        mentions[FILENAME] = mentions[FILENAME] " " w
    }
}

# The project header an include names, looked up as the compiler would.
function resolve(from, inc,    dir) {
    dir = from
    sub(/[^\/]*$/, "", dir)
    if ((dir inc) in scanned) return dir inc
    if (("src/" inc) in scanned) return "src/" inc
    if (("tests/" inc) in scanned) return "tests/" inc
    if (inc in scanned) return inc
    return ""
}

# Marks every file-local name of another source that the file or any project
# header it reaches mentions as a clash between the two.
function clashes(file,    todo, ntodo, reached, cur, n, parts, k, h, m, names, j, owners, o) {
    ntodo = 1
    todo[1] = file
    reached[file] = 1
    while (ntodo > 0) {
        cur = todo[ntodo--]
        m = split(mentions[cur], names, " ")
        for (j = 1; j <= m; j++) {
            o = split(definers[names[j]], owners, " ")
            for (k = 1; k <= o; k++) {
                if (owners[k] == file) continue
                clash[owners[k], file] = 1
                clash[file, owners[k]] = 1
            }
        }
        n = split(includes[cur], parts, " ")
        for (k = 1; k <= n; k++) {
            h = resolve(cur, parts[k])
            if (h != "" && !(h in reached)) {
                reached[h] = 1
                todo[++ntodo] = h
            }
        }
    }
    group[file] = ""
    for (k = 1; k <= napart; k++)
        group[file] = group[file] ((apartlist[k] in reached) ? "1" : "0")
    sig[file] = ""
    for (k = 1; k <= nnear; k++)
        sig[file] = sig[file] ((nearlist[k] in reached) ? "1" : "0")
}

function fits(file, b,    j) {
    for (j = 1; j <= size[b]; j++)
        if ((file, member[b, j]) in clash) return 0
    return 1
}

END {
    for (f = 1; f <= nfiles; f++)
        clashes(files[f])
    # The sources in the order they are placed: by group, then by the "near"
    # headers they reach, then as listed; an insertion sort, stable.
    for (f = 1; f <= nfiles; f++) {
        key[f] = group[files[f]] " " sig[files[f]]
        order[f] = f
        for (j = f; j > 1 && key[order[j - 1]] > key[f]; j--)
            order[j] = order[j - 1]
        order[j] = f
    }
    nbatches = 0
    for (o = 1; o <= nfiles; o++) {
        f = order[o]
        file = files[f]
        base = file
        sub(/.*\//, "", base)
        if (base in isalone) { print "A " file; continue }
        placed = -1
        # First-fit among the batches opened by a source of the same reach;
        # then the newest batch of the group with room, so that a reach's
        # sources stay next to those of the reach before it.
        for (b = 0; b < nbatches && placed < 0; b++)
            if (size[b] < batch && bgroup[b] == group[file] && bsig[b] == sig[file] && fits(file, b)) placed = b
        for (b = nbatches - 1; b >= 0 && placed < 0; b--)
            if (size[b] < batch && bgroup[b] == group[file] && fits(file, b)) placed = b
        if (placed < 0) {
            placed = nbatches++
            bgroup[placed] = group[file]
            bsig[placed] = sig[file]
        }
        member[placed, ++size[placed]] = file
        print "B " placed " " file
        n = split(macros[file], ms, " ")
        for (j = 1; j <= n; j++) print "U " file " " ms[j]
    }
}
