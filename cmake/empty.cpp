// The shared library is made entirely of the module folders linked whole.
