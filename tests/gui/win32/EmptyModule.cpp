// A module with no code of its own: something real to load from any folder.
