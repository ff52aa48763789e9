.output @OUT@
SELECT printf('%-10s%010d192%11s%-10s%15s', em_acno, mf_amt, '', substr(mf_memo, 1, 5), '') || char(13)
FROM mfile INNER JOIN employee ON mf_id = em_id WHERE mf_fileno = '@FILENO@' ORDER BY mf_id, mf_seqno;
