// Replaced by the POSIX implementation of os.h.
