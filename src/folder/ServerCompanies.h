#pragma once

#include "folder/CompanyStore.h"

// The companies an office keeps on its server: the shared company list
// (CompanyList) and a schema each. Every change is one server transaction
// holding the list's lock, and only the office's admin makes one.
class ServerCompanies : public CompanyStore {
public:
    explicit ServerCompanies(QString service);

    std::optional<qint16> count() const override;
    CompanyDetails company(int index) const override;
    QList<ListedCompany> all() const override;
    QString strConn(const QString& dbName) const override;
    QString companyStrConn(int index) const override;
    std::optional<int> companyOf(const QString& databaseName, const QString& strConn) const override;
    void setCompanyValue(int index, const QString& key, const QString& value) override;
    void setCount(int count) override;
    void setDetails(int index, const CompanyDetails& details,
                    const std::function<void(const QString& schema)>& refuse) override;
    std::pair<int, QString> add(const std::optional<CompanyDetails>& details) override;
    void remove(int index, const std::function<void(int companies, const QString& schema)>& refuse) override;
    Backup backUpInto(const QString& building, int count, const QString& templatePath) const override;
    QString whyNoRestore() const override;
    QString officeStrConn() const override;

private:
    QString m_service;
};
