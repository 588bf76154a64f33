# Compares the native table (first file) with the table from Wine (second file), line by line.
# Every differing line must match a pattern of the known differences (-v known=FILE); any other
# difference, or tables of another shape, fails. Known differences that no longer occur are
# reported, so that the list stays short.
function glob_to_regex(g,    r, i, c) {
  r = ""
  for (i = 1; i <= length(g); i++) {
    c = substr(g, i, 1)
    if (c == "*") r = r ".*"
    else if (index("\\^$.[]|()+?{}/", c)) r = r "\\" c
    else r = r c
  }
  return "^" r "$"
}
BEGIN {
  FS = "\t"
  while ((getline line < known) > 0) {
    if (line ~ /^#/ || line ~ /^[ \t]*$/) continue
    split(line, part, " :: ")
    patterns[++npatterns] = glob_to_regex(part[1])
    text[npatterns] = part[1]
    used[npatterns] = 0
  }
  close(known)
}
FNR == NR { native[FNR] = $0; nnative = FNR; next }
{
  if (FNR > nnative) { print "only under Wine: " $0; bad++; next }
  split(native[FNR], n, "\t")
  if (n[1] != $1) { print "the tables differ in shape at line " FNR ": " n[1] " / " $1; bad++; exit 1 }
  if (n[2] == $2) { same++; next }
  found = 0
  for (i = 1; i <= npatterns; i++) if (n[1] ~ patterns[i]) { used[i]++; found = 1; break }
  if (found) { knownCount++; next }
  print "NEW DIFFERENCE: " n[1] "\n   native: " n[2] "\n   wine:   " $2
  bad++
}
END {
  if (FNR < nnative && !bad) { print "the Wine table ends early, at line " FNR; bad++ }
  for (i = 1; i <= npatterns; i++) if (!used[i]) print "known difference no longer seen: " text[i]
  printf "differential: %d cases agree, %d differ as known, %d new differences\n", same, knownCount, bad
  exit bad ? 1 : 0
}
