#pragma once
// The members that the data dictionary adds to every MyServer. They live in
// the dictionary's own library, which installs its implementation once with
// MyServer::SetDictionary; MyServer forwards its members of these names to it.
#include "harrowin/field_descriptor.h"

#include <QString>

namespace tessarin::harrowin {

class MyServer;

class MyServerDictionary {
public:
    virtual ~MyServerDictionary() = default;

    // A null QString is an argument the caller left out.
    virtual bool CHKSTRUCFROMDIC(MyServer& server, const QString& table, const QString& driver,
                                 const QString& dictionaryName, bool* updated) = 0;
    virtual bool CREATEFROMDIC(MyServer& server, const QString& table, const QString& driver,
                               const QString& dictionaryName) = 0;
    virtual bool CHKINDEXFROMDIC(MyServer& server, const QString& dictionaryName) = 0;
    virtual FieldList GETNEWFIELDS(const FieldList& dictionaryFields, const FieldList& tableFields) = 0;
    virtual long RECCOUNT(MyServer& server) = 0;
};

} // namespace tessarin::harrowin
