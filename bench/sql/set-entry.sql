BEGIN IMMEDIATE;
SELECT fs_stage, fs_written FROM file_state WHERE fs_source = 'current' AND fs_fileno = '@FILENO@';
SELECT mf_amt FROM mfile WHERE mf_fileno = '@FILENO@' AND mf_seqno = '00001';
UPDATE mfile SET mf_amt = 12345 WHERE mf_fileno = '@FILENO@' AND mf_seqno = '00001';
INSERT INTO audit (au_id, au_time, au_user, au_action, au_key, au_detail, au_old_amt, au_new_amt)
SELECT coalesce(max(au_id), 0) + 1, '@DATE@T10:00:00', 'bench', 'entry-changed', '@FILENO@', '00001', 30000, 12345
FROM audit;
COMMIT;
