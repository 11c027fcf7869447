# Sourced by the scripts that take a preset: the preset names that
# CMakePresets.json defines, so that a wrong name is refused before anything
# is installed or built.

# The names of one kind of preset ("configurePresets", "testPresets"), one
# a line.
presets() {
  awk -v kind="\"$1\"" '
    index($0, "Presets\"") { section = index($0, kind) > 0 }
    section {
      while (match($0, /"name": *"[^"]*"/)) {
        name = substr($0, RSTART, RLENGTH)
        sub(/"name": *"/, "", name)
        sub(/"$/, "", name)
        print name
        $0 = substr($0, RSTART + RLENGTH)
      }
    }' CMakePresets.json
}

# Succeeds when $2 is a preset of kind $1.
is_preset() {
  presets "$1" | grep -qxF -- "$2"
}
