# Read by CTest after the discovered tests of this folder are defined.
set_tests_properties(TextShapeInterop.AdvancesMatchHbShape PROPERTIES LABELS interop)
