-- the automatic backup made before an import that replaces the list
VACUUM INTO '@BACKUP@';
BEGIN;
DELETE FROM employee;
.mode tabs
.import @LIST@ employee
COMMIT;
