#pragma once

#include "folder/CompanyStore.h"
#include "platform/ProfileFile.h"

// The companies a program folder keeps itself: the registry's sections and
// count, one database file each beside it. Every change holds the folder's
// lock and puts its files in place through one change plan (FileChange).
class FolderCompanies : public CompanyStore {
public:
    explicit FolderCompanies(QString programFolder);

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
    QString officeStrConn() const override { return {}; }

private:
    // The stored count; refused when the registry cannot be read.
    int readableCount() const;
    QString databasePath(int index) const;

    QString m_folder;
    ProfileFile m_registry;
};
