#pragma once

#include "core/utils/app_exception.h"

// The failure of every operation of `AlkitabRemoteDataSource`: one text,
// ready to show. No error code, nothing else.
class AlkitabApiException : public AppException
{
public:
    using AppException::AppException;
    ~AlkitabApiException() override;
};

// The failure of every operation of `ArchiveRemoteDataSource`: one text,
// ready to show.
class ArchiveApiException : public AppException
{
public:
    using AppException::AppException;
    ~ArchiveApiException() override;
};

// A scripture or archive record that does not fit its fields (an integer
// field holding a text, a `book` that is not an object ...). The clients turn
// it into their failure with the operation's fixed text.
class ScriptureFormatException : public AppException
{
public:
    using AppException::AppException;
    ~ScriptureFormatException() override;
};
