#pragma once

#include <QString>

// A host name that the resolver refuses without asking any name server (a label longer than 63 characters),
// so tests stay off the network.
inline QString UnresolvableName(const QString& tag) {
    return tag + QString(64 - tag.size(), u'x') + QStringLiteral(".invalid");
}
