// Load and unload hooks of the POSIX shared library.
