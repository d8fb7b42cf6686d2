// The one source of the targets that own the tests' compiled headers
// (vorlane_entetes_*, tests/CMakeLists.txt): the headers are compiled for it.
