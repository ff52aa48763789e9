BEGIN;
DELETE FROM employee;
.mode tabs
.import @LIST@ employee
COMMIT;
