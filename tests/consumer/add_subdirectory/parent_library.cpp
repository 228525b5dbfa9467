int ParentLibraryAnswer() { return 42; }
