BEGIN IMMEDIATE;
.output @OUT@
SELECT printf('%-10s%010d192%11s%-10s%15s', em_acno, mf_amt, '', substr(mf_memo, 1, 5), '') || char(13)
FROM mfile INNER JOIN employee ON mf_id = em_id WHERE mf_fileno = '@FILENO@' AND mf_amt <> 0 ORDER BY mf_id, mf_seqno;
.output stdout
-- the checks against what was sent before: the same bytes, or the same account and amount within 40 days
SELECT max(dl_written) FROM diskfile_log WHERE dl_sha256 = 'bench';
SELECT count(*) FROM diskfile_record INNER JOIN diskfile_log ON dl_id = dr_log
JOIN mfile ON mf_fileno = '@FILENO@' AND mf_amt = dr_amt JOIN employee ON em_id = mf_id AND em_acno = dr_acno
WHERE dl_written >= '2026-11-15';
-- the record of the file written: its log row, its records, the audit and the file's state
INSERT INTO diskfile_log (dl_id, dl_written, dl_mode, dl_filenos, dl_target, dl_records, dl_total, dl_sha256, dl_copy)
SELECT coalesce(max(dl_id), 0) + 1, '@DATE@T10:00:00.000', 'current', '@FILENO@', '@OUT@',
       (SELECT count(*) FROM mfile WHERE mf_fileno = '@FILENO@' AND mf_amt <> 0),
       (SELECT sum(mf_amt) FROM mfile WHERE mf_fileno = '@FILENO@'), 'bench', '@OUT@' FROM diskfile_log;
INSERT INTO diskfile_record (dr_log, dr_acno, dr_amt)
SELECT (SELECT max(dl_id) FROM diskfile_log), em_acno, mf_amt FROM mfile INNER JOIN employee ON mf_id = em_id
WHERE mf_fileno = '@FILENO@' AND mf_amt <> 0;
INSERT INTO audit (au_id, au_time, au_user, au_action, au_key, au_detail, au_old_amt, au_new_amt)
SELECT coalesce(max(au_id), 0) + 1, '@DATE@T10:00:00', 'bench', 'bank-file-written', '@FILENO@', '@OUT@', NULL,
       (SELECT sum(mf_amt) FROM mfile WHERE mf_fileno = '@FILENO@') FROM audit;
DELETE FROM file_state WHERE fs_source = 'current' AND fs_fileno = '@FILENO@';
INSERT INTO file_state (fs_source, fs_fileno, fs_stage, fs_written) VALUES ('current', '@FILENO@', 'written', '@DATE@');
COMMIT;
