.mode tabs
SELECT mf_seqno, mf_id, em_name, em_acno, mf_amt, mf_memo FROM mfile
LEFT OUTER JOIN employee ON mf_id = em_id WHERE mf_fileno = '@FILENO@' ORDER BY mf_id, mf_seqno;
SELECT 'total', sum(mf_amt) FROM mfile WHERE mf_fileno = '@FILENO@';
