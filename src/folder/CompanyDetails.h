#pragma once

#include <QString>

// The four values kept for each company: in the registry's "cmp" + i
// section of a folder, or in the company's row of an office's server list.
struct CompanyDetails {
    QString name;
    QString addr;
    QString tel;
    QString memo;

    bool operator==(const CompanyDetails&) const = default;

    // The value of a registry key (name, addr, tel, memo); nothing for
    // another key.
    QString* valueOf(const QString& key)
    {
        return key == u"name" ? &name : key == u"addr" ? &addr : key == u"tel" ? &tel : key == u"memo" ? &memo : nullptr;
    }
};
