#pragma once

#include <QString>
#include <QStringList>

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
    const QString* valueOf(const QString& key) const { return const_cast<CompanyDetails*>(this)->valueOf(key); }
    static QStringList keys() { return {u"name"_qs, u"addr"_qs, u"tel"_qs, u"memo"_qs}; }

    // The registry keys whose values differ, in the registry's order.
    QStringList keysDifferingFrom(const CompanyDetails& other) const
    {
        QStringList differing;
        for (const QString& key : keys()) {
            if (*valueOf(key) != *other.valueOf(key))
                differing << key;
        }
        return differing;
    }
};
