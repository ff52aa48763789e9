-- the client's sheet read into a table, the file's amounts set from it
CREATE TEMP TABLE sheet (id TEXT PRIMARY KEY, amt INTEGER);
.import --csv --skip 1 @SHEET@ sheet
BEGIN IMMEDIATE;
UPDATE mfile SET mf_amt = sheet.amt FROM sheet WHERE mf_fileno = '@FILENO@' AND sheet.id = mf_id;
INSERT INTO audit (au_id, au_time, au_user, au_action, au_key, au_detail, au_old_amt, au_new_amt)
SELECT coalesce(max(au_id), 0) + 1, '@DATE@T10:00:00', 'bench', 'entry-changed', '@FILENO@', 'sheet', NULL,
       (SELECT sum(mf_amt) FROM mfile WHERE mf_fileno = '@FILENO@') FROM audit;
COMMIT;
