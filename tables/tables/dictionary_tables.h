#pragma once
// Writes the dictionary tables "DATABASE.DBF", "STRUCTURE.DBF" and
// "INDEX.DBF" from a description, with the engine, and installs the
// program's own dictionary into the program folder at first start.
#include "tables/dictionary_description.h"
#include "tables/tessarin_tables_export.h"

#include <QString>

namespace tessarin::tables {

// Replaces the three tables in `folder` by tables holding `description`;
// their index files are removed, so that the reader builds them afresh.
TESSARIN_TABLES_EXPORT bool writeDictionaryTables(const QString& folder,
                                                  const DictionaryDescription& description);

// The dictionary that comes with the program (the files of
// data/install/dictionary); empty when it cannot be read.
TESSARIN_TABLES_EXPORT DictionaryDescription installedDictionary();

// Writes the program's dictionary into `folder` when "DATABASE.DBF" is not
// there yet. True when the dictionary is there afterwards.
TESSARIN_TABLES_EXPORT bool installDictionaryTables(const QString& folder);

} // namespace tessarin::tables
